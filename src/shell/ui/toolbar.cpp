/*
 * Holds the toolbar's button table and carries out clicks on it. A click arrives as an index, is
 * looked up in the table and branches on the button's action: exit, window arrangement and
 * calculator are started directly, while a command goes through the menu's dispatch with the
 * button's own guard texts. The table is built once and not changed afterwards.
 */
#include "shell/ui/toolbar.h"

#include "common/ui/forms/hint_line.h"
#include "common/ui/forms/windows.h"
#include "common/message.h"
#include "platform/calculator.h"
#include "shell/ui/dispatch.h"
#include "shell/ui/exit_program.h"

#include <QMdiArea>

namespace zenfo {

namespace {

ToolbarButton button(int index, int left, const char* tooltip, ToolbarButton::Action action,
                     const char* key = "") {
  return {index, left, QString::fromUtf8(tooltip), action, QString::fromLatin1(key), QString(), QString()};
}

// Takes the button by value and returns the changed copy, so it can wrap a button() call inside
// the list.
ToolbarButton guarded(ToolbarButton b, const QString& text, const QString& title) {
  b.guardText = text;
  b.guardTitle = title;
  return b;
}

std::vector<ToolbarButton> buttons() {
  using B = ToolbarButton;
  return {
      button(0, 240, "Esci", B::Exit),
      button(1, 740, "Disponi finestre", B::Arrange),
      button(2, 1240, "Calcolatrice", B::Calculator),
      button(3, 1740, "Riepilogo", B::Command, "c2"),
      button(5, 2265, "Agenda", B::Command, "v1"),
      button(6, 2760, "Notes", B::Command, "v6"),
      button(7, 3255, "Parametri", B::Command, "v5"),
      button(8, 3765, "Piano dei conti", B::Command, "d6"),
      guarded(button(21, 4305, "Backup", B::Command, "v16"), BackupGuardText, QStringLiteral("Zenfo")),
      button(13, 4845, "Fattura vendita", B::Command, "b1"),
      button(14, 5340, "Fattura acquisto", B::Command, "b3"),
      button(15, 5835, "Nota credito cliente", B::Command, "b6"),
      button(16, 6345, "Nota credito fornitore", B::Command, "b7"),
      button(19, 6840, "Corrispettivo", B::Command, "b5"),
      button(20, 7335, "Importi fuori Iva", B::Command, "b8"),
  };
}


} // namespace

// Built on the first call and kept until the program ends, so the pointers findToolbarButton gives
// out stay valid.
const std::vector<ToolbarButton>& toolbarButtons() {
  static const std::vector<ToolbarButton> list = buttons();
  return list;
}

// An index is not a position: 4 is not used and 21 stands ninth, between 8 and 13, so the list has
// to be searched.
const ToolbarButton* findToolbarButton(int index) {
  for (const ToolbarButton& b : toolbarButtons())
    if (b.index == index) return &b;
  return nullptr;
}

void arrangeWindows() {
  if (QMdiArea* area = mdiArea()) area->cascadeSubWindows();
}

void runCalculator() {
  const QString found = findCalculator();
  // An empty result means there is nothing to start, so the message lists the programs that would
  // do; a calculator that is found but fails to start gets the other message below.
  if (found.isEmpty()) {
    ShowMessage(QStringLiteral("Nessuna calcolatrice installata. Installare uno di questi programmi: ") +
                    calculatorPrograms().join(QStringLiteral(", ")) + QLatin1Char('.'),
                48, QStringLiteral("Zenfo"));
    return;
  }
  if (!startCalculator()) ShowMessage(loadFailureText(found), 16, QString());
}

void DispatchToolbarButton(int index) {
  // Runs before the lookup, so the hint goes even when the index belongs to no button.
  ClearStatusHint();
  const ToolbarButton* b = findToolbarButton(index);
  if (!b) return;
  switch (b->action) {
    case ToolbarButton::Exit: ExitProgram(); return;
    case ToolbarButton::Arrange: arrangeWindows(); return;
    case ToolbarButton::Calculator: runCalculator(); return;
    case ToolbarButton::Command: break;
  }
  // A key the menu does not know is dropped here without a message.
  if (!isMenuCommand(b->commandKey)) return;
  runMenuCommand(b->commandKey, b->guardText, b->guardTitle);
}

} // namespace zenfo
