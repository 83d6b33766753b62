/*
 * Lets the operator tick the columns of a customer or supplier list, shows the line width they
 * make, and prints or previews the result. The boxes are built from partyListColumns(), so the
 * form keeps no column list of its own. A click on a box refreshes Label13, and print() reads that
 * label back to see whether anything was chosen before it passes the ticks to composePartyList().
 */
#include "masterdata/ui/party_list_form.h"

#include "common/ui/forms/forms.h"
#include "common/message.h"
#include "common/ui/report/report_printer.h"
#include "masterdata/party_list_print.h"

#include <QApplication>

namespace zenfo {

namespace {

FormSpec listSpec(const QString& name, const QString& caption) {
  FormSpec spec;
  spec.name = name;
  spec.caption = caption;
  spec.width = 6600;
  spec.height = 4800;
  return spec;
}

ControlTable listControls() {
  ControlTable t;
  int row = 0;
  for (const PartyListColumn& c : partyListColumns()) {
    // Six boxes go to a column: row 7 lands at left 3360, top 240 + 1 * 360 = 600. The grid holds
    // twelve; row 12 would land on row 6 and share tab index 12 with "Check1".
    const int left = row < 6 ? 240 : 3360;
    const int top = 240 + (row % 6) * 360;
    t.push_back(ctl::check(ctl::arrayName("Check2", c.box), QString::fromUtf8(c.caption), left, top, 3015, 255)
                    .tabIndex(row));
    ++row;
  }
  t.push_back(ctl::check("Check1", "Anteprima di stampa", 240, 2580, 3015, 255).tabIndex(12));
  t.push_back(ctl::label("Label12", "Larghezza riga:", 240, 3000, 1575, 255));
  t.push_back(ctl::label("Label13", "", 1920, 3000, 975, 255));
  t.push_back(ctl::button("command1", "OK", 1200, 3960, 1455, 375).tabIndex(13));
  t.push_back(ctl::button("Command2", "&Annulla", 3840, 3960, 1455, 375).tabIndex(14));
  return t;
}

} // namespace

PartyListForm::PartyListForm(const QString& name, const QString& caption, PartyKind kind)
    : Form(listSpec(name, caption), listControls()), kind_(kind) {
  onClick("Check2(*)", [this] { showWidth(); });
  onClick("command1", [this] { print(); });
  onClick("Command2", [this] { unload(); });
}

std::vector<int> PartyListForm::tickedBoxes() const {
  std::vector<int> boxes;
  for (const PartyListColumn& c : partyListColumns())
    if (isChecked(ctl::arrayName("Check2", c.box))) boxes.push_back(c.box);
  return boxes;
}

void PartyListForm::showWidth() { setText("Label13", QString::number(partyListWidth(tickedBoxes()))); }

void PartyListForm::print() {
  // The label starts empty, which toInt() reads as 0, so "OK" with no box ever clicked is refused
  // too.
  if (text("Label13").toInt() == 0) {
    beep();
    ShowMessage(QStringLiteral("Non è stato selezionato nessun dato da stampare"), 48, QStringLiteral("Zenfo"));
    return;
  }
  if (const std::optional<ReportLines> lines = composePartyList(kind_, tickedBoxes()))
    printReportLines(*lines, isChecked("Check1"));
}

} // namespace zenfo
