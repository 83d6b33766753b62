/*
 * Creates and loads the password kept in the installation's INI file. ensureDataFilePassword
 * stores a random one when the key is absent; loadDataFilePassword reads it back, checks its form
 * and hands it to setDataFilePassword. Storing does not put the password in use, so a load must
 * follow.
 */
#include "common/installation_settings.h"

#include "common/file_set.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>

#include <algorithm>

namespace zenfo {

namespace {

constexpr auto kPasswordKey = "Archivi/Password";
constexpr int kPasswordLength = 19;

bool isPasswordChar(QChar c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

QString newPassword() {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  QString text;
  // The array's size is 37 with its closing null; less one, the exclusive bound 36 gives indexes 0
  // to 35.
  for (int i = 0; i < kPasswordLength; ++i)
    text += QChar::fromLatin1(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]);
  return text;
}

} // namespace

QString installationSettingsFile(const QString& programFolder) {
  return QDir(programFolder).filePath(QStringLiteral("zenfo9.ini"));
}

bool isDataFilePasswordText(const QString& text) {
  return text.size() == kPasswordLength && std::all_of(text.begin(), text.end(), isPasswordChar);
}

bool loadDataFilePassword(const QString& programFolder) {
  const QString file = installationSettingsFile(programFolder);
  if (!QFileInfo(file).isFile())
    return false;
  const QSettings settings(file, QSettings::IniFormat);
  const QString password = settings.value(kPasswordKey).toString();
  if (settings.status() != QSettings::NoError || !isDataFilePasswordText(password))
    return false;
  setDataFilePassword(password.toStdString());
  return true;
}

PasswordSettingOutcome ensureDataFilePassword(const QString& programFolder) {
  QSettings settings(installationSettingsFile(programFolder), QSettings::IniFormat);
  if (settings.status() != QSettings::NoError)
    return PasswordSettingOutcome::Failed;
  // Only the key's presence counts: a malformed password is kept too, and loadDataFilePassword
  // then still returns false.
  if (settings.contains(kPasswordKey))
    return PasswordSettingOutcome::Kept;
  settings.setValue(kPasswordKey, newPassword());
  // Writes now, so that the status below tells whether the file took the password; otherwise the
  // write could wait for the destructor.
  settings.sync();
  return settings.status() == QSettings::NoError ? PasswordSettingOutcome::Written : PasswordSettingOutcome::Failed;
}

} // namespace zenfo
