#include "assets_fixture.h"

#include "common/ui/report/report_document.h"
#include "common/ui/report/report_printer.h"
#include "support/expected_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>

namespace zenfo::test {

QString expectedAssetText(const QString& name) {
  QFile file(testSourceFolder(__FILE__).filePath(QStringLiteral("expected/") + name));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString composedReportText() {
  const auto document = lastReportDocument();
  if (!document) return {};
  QStringList pages;
  for (const QStringList& lines : document->pageLineTexts()) pages << lines.join(u'\n') + u'\n';
  return pages.join(QStringLiteral("\f\n"));
}

QStringList listedLines(const QListWidget* list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

} // namespace zenfo::test
