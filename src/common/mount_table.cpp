/*
 * Reads the system's drive tables whole and decodes the octal escapes in a single path field taken
 * from them.
 */
#include "common/mount_table.h"

#include <QFile>

namespace zenfo {

namespace {

QString tableText(const QString& name) {
  QFile table(name);
  if (!table.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(table.readAll());
}

} // namespace

QString systemMountTable() { return tableText(QStringLiteral("/proc/self/mountinfo")); }

QString systemFstab() { return tableText(QStringLiteral("/etc/fstab")); }

QString unescapedMountPath(const QString& field) {
  QString path;
  for (qsizetype at = 0; at < field.size(); ++at) {
    // Three characters must follow the backslash; a shorter or non-octal sequence is copied as it
    // stands.
    bool octal = field[at] == u'\\' && at + 3 < field.size();
    for (qsizetype digit = 1; octal && digit <= 3; ++digit)
      octal = field[at + digit] >= u'0' && field[at + digit] <= u'7';
    if (octal) {
      // "\040" gives 32, a blank. Decoded text is not scanned again, so "\134040" yields a literal
      // "\040".
      path += QChar(field.mid(at + 1, 3).toInt(nullptr, 8));
      at += 3;
    } else {
      path += field[at];
    }
  }
  return path;
}

} // namespace zenfo
