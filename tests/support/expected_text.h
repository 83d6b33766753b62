// Printed pages against the texts the tests expect, kept in an expected/ folder beside them:
// lines joined by newlines, each page ending in one, pages separated by a form feed on a line of
// its own.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace zenfo {
struct ReportDocument;
}

namespace zenfo::test {

// The UTF-8 text of `name` in `folder`, empty when the file is missing.
QString expectedTextIn(const QString& folder, const QString& name);

// A composed document's pages, and pages held as plain lines, in the expected files' form.
QString documentText(const ReportDocument& document);
QString pagesText(const std::vector<QStringList>& pages);

} // namespace zenfo::test
