#include "support/expected_text.h"

#include "common/ui/report/report_document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace zenfo::test {

QDir testSourceFolder(const char* file) {
  const QString path = QString::fromUtf8(file);
  if (QFileInfo(path).isAbsolute()) return QFileInfo(path).dir();
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
  return QFileInfo(QDir(QString::fromStdString(program.parent_path().string())).filePath(path)).dir();
}

QString expectedTextIn(const QString& folder, const QString& name) {
  QFile file(QDir(folder).filePath(name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

QString pagesText(const std::vector<QStringList>& pages) {
  QStringList texts;
  for (const QStringList& lines : pages) texts << lines.join(u'\n') + u'\n';
  return texts.join(QStringLiteral("\f\n"));
}

QString documentText(const ReportDocument& document) {
  const QList<QStringList> lines = document.pageLineTexts();
  return pagesText(std::vector<QStringList>(lines.begin(), lines.end()));
}

} // namespace zenfo::test
