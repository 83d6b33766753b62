/*
 * Reads expected files and renders report documents, model pages and plain lines in the same form,
 * so that a test can compare the two as strings. Reading builds up from folder to path, bytes,
 * text and lines; rendering ends in the pagesText overload for QList, which alone sets the page
 * form.
 */
#include "support/expected_text.h"

#include "common/telematic/model_pages.h"
#include "common/ui/report/report_document.h"
#include "common/ui/report/report_printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <filesystem>

namespace zenfo::test {

QDir testSourceFolder(const char* file) {
  const QString path = QString::fromUtf8(file);
  if (QFileInfo(path).isAbsolute()) return QFileInfo(path).dir();
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
  // For a program in /build, "../tests/a/x.cpp" gives the folder /build/../tests/a.
  return QFileInfo(QDir(QString::fromStdString(program.parent_path().string())).filePath(path)).dir();
}

QString expectedFilePath(const char* file, const QString& name) {
  return testSourceFolder(file).filePath(QStringLiteral("expected/") + name);
}

QByteArray expectedBytes(const char* file, const QString& name) {
  QFile expected(expectedFilePath(file, name));
  if (expected.open(QIODevice::ReadOnly)) return expected.readAll();
  ADD_FAILURE() << "no expected file " << expected.fileName().toStdString();
  return {};
}

QString expectedText(const char* file, const QString& name) { return QString::fromUtf8(expectedBytes(file, name)); }

QStringList expectedLines(const char* file, const QString& name) {
  const QString text = expectedText(file, name);
  // Splitting an empty text would give one empty line rather than none.
  if (text.isEmpty()) return {};
  QStringList lines = text.split(u'\n');
  // "a\nb\n" splits into "a", "b" and an empty string, which is dropped; a blank line before the
  // end stays.
  if (text.endsWith(u'\n')) lines.removeLast();
  return lines;
}

QString pagesText(const QList<QStringList>& pages) {
  QStringList texts;
  for (const QStringList& lines : pages) texts << lines.join(u'\n') + u'\n';
  // Pages {a, b} and {c} give "a\nb\n\f\nc\n"; no separator follows the last page, and no pages
  // give an empty text.
  return texts.join(QStringLiteral("\f\n"));
}

QString pagesText(const std::vector<QStringList>& pages) { return pagesText(QList<QStringList>(pages.begin(), pages.end())); }

QString modelPagesText(const ModelPages& pages) {
  QList<QStringList> texts;
  for (const ModelPage& page : pages.pages()) {
    QStringList lines{u'[' + page.picture + u']'};
    for (const ModelPageText& text : page.texts)
      lines << QStringLiteral("%1 %2 |%3|").arg(text.xMm).arg(text.yMm).arg(text.text);
    texts << lines;
  }
  return pagesText(texts);
}

QString documentText(const ReportDocument& document) { return pagesText(document.pageLineTexts()); }

QString lastDocumentText() {
  const std::shared_ptr<const ReportDocument> document = lastReportDocument();
  return document ? documentText(*document) : QString();
}

} // namespace zenfo::test
