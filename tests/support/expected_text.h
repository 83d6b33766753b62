// Printed pages against the texts the tests expect, kept in an expected/ folder beside them:
// lines joined by newlines, each page ending in one, pages separated by a form feed on a line of
// its own.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

#include <vector>

namespace zenfo {
struct ReportDocument;
class ModelPages;
}

namespace zenfo::test {

// The folder of the test source whose __FILE__ is `file`. The compiler is handed sources by
// paths relative to the build folder, so that a cached object serves every clone; such a path is
// taken from where the test program lives, so the files beside a test are found from any
// working folder.
QDir testSourceFolder(const char* file);

// Where the file `name` of the expected/ folder beside the test source `file` is, for a test
// that hands the file itself over (to a window that opens it, say).
QString expectedFilePath(const char* file, const QString& name);

// The file `name` of the expected/ folder beside the test source `file` (the caller's __FILE__):
// its bytes, its UTF-8 text, or its lines (the newline ending the last line makes no empty line
// after it). A missing file fails the test and reads as empty.
QByteArray expectedBytes(const char* file, const QString& name);
QString expectedText(const char* file, const QString& name);
QStringList expectedLines(const char* file, const QString& name);

// A composed document's pages, and pages held as plain lines, in the expected files' form.
QString documentText(const ReportDocument& document);
QString pagesText(const QList<QStringList>& pages);
QString pagesText(const std::vector<QStringList>& pages);
// Model pages in the same form: a page's first line names its picture ("[Image3]"), then one line
// per placed text, "x y |text|" (millimetres; the bars show the text's blanks).
QString modelPagesText(const ModelPages& pages);
// The pages of the last report that ended, empty before any.
QString lastDocumentText();

} // namespace zenfo::test
