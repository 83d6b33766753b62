/*
 * Gives the picker its drive roots and sub-folder names; names read from the system pass through
 * one cleaning, so driveOf can match a folder to its root by comparing text.
 */
#include "archives/folder_picker.h"

#include "platform/seam.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <utility>

namespace zenfo {

namespace {

Seam<DriveLister> testDrives;

bool under(const QString& folder, const QString& root) {
  // The general test would look for "//" here and match no ordinary folder.
  if (root == QLatin1String("/")) return folder.startsWith(u'/');
  // The added slash keeps "/mnt/data2" from counting as a folder under "/mnt/data".
  return folder == root || folder.startsWith(root + u'/');
}

} // namespace

QStringList pickerDrives() {
  if (testDrives) return testDrives.get()();
  QStringList roots{QStringLiteral("/")};
  QStringList others;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    const QString root = pickerFolderName(volume.rootPath());
    if (root != QLatin1String("/") && !others.contains(root)) others << root;
  }
  others.sort();
  return roots + others;
}

DriveLister setPickerDrivesForTests(DriveLister lister) { return testDrives.set(std::move(lister)); }

QString driveOf(const QString& folder, const QStringList& drives) {
  QString best;
  // "/mnt/usb/a" lies under both "/" and "/mnt/usb" and gets the longer; with no match the answer
  // stays empty.
  for (const QString& root : drives)
    if (under(folder, root) && root.size() > best.size()) best = root;
  return best;
}

bool folderReadable(const QString& folder) {
  const QFileInfo info(folder);
  return info.isDir() && info.isReadable() && info.isExecutable();
}

QString pickerFolderName(const QString& path) { return QDir::cleanPath(path); }

QStringList subFolders(const QString& folder) {
  QDir dir(folder);
  QStringList out;
  for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
    out << pickerFolderName(dir.filePath(name));
  return out;
}

} // namespace zenfo
