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
  return expectedTextIn(testSourceFolder(__FILE__).filePath(QStringLiteral("expected")), name);
}

QStringList listedLines(const QListWidget* list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

} // namespace zenfo::test
