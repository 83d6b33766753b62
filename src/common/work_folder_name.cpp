/*
 * Matches a bare folder name against one anchored pattern, without asking the disk.
 */
#include "common/work_folder_name.h"

#include <QRegularExpression>

namespace zenfo {

bool isWorkFolderName(const QString& name) {
  static const QRegularExpression pattern(QStringLiteral("^\\.lavoro-[A-Za-z0-9]{6}$"));
  return pattern.match(name).hasMatch();
}

} // namespace zenfo
