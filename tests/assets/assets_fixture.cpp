/*
 * Reads expected texts and list lines for the asset tests and types into plan cells by synthetic
 * key events. The typing helper makes the cell current, sends the keys one by one and lets pending
 * events run before it returns.
 */
#include "assets_fixture.h"

#include "common/ui/report/report_document.h"
#include "common/ui/report/report_printer.h"
#include "support/expected_text.h"

#include "assets/ui/plan_grid.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>

namespace zenfo::test {

QString expectedAssetText(const QString& name) {
  return expectedText(__FILE__, name);
}

QStringList listedLines(const QListWidget* list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

void typeIntoPlanCell(PlanGrid& grid, int row, int column, const QString& text, bool commit) {
  grid.setCurrentCell(row, column);
  grid.scrollingView()->setFocus();
  auto send = [&](int key, const QString& chars) {
    // Looked up anew for each key: the first goes to the view, which opens the editor that takes
    // the rest.
    QLineEdit* editor = grid.scrollingView()->findChild<QLineEdit*>();
    QWidget* target = editor && editor->isVisible() ? static_cast<QWidget*>(editor) : grid.scrollingView();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, chars);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, chars);
    QApplication::sendEvent(target, &release);
  };
  // A comma goes out as Key_A with the text ",".
  for (QChar c : text) send(c == u'-' ? Qt::Key_Minus : c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A, c);
  if (commit) send(Qt::Key_Return, QStringLiteral("\r"));
  processEvents();
}

} // namespace zenfo::test
