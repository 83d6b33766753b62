#include "journals/ui/MCFA.h"

#include "common/ui/forms/ansi_input.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/forms/twips.h"
#include "common/globals.h"
#include "common/ui/lookups/name_fields.h"
#include "common/message.h"
#include "common/numbers.h"
#include "journals/non_deductible_cost.h"

#include <QMdiSubWindow>

namespace zenfo {

namespace {

// The client area with the panel below the lines out of sight, at opening and after a posting,
// and with it shown.
constexpr int OpeningHeight = 7070, AfterPostingHeight = 7110, PanelHeight = 8800;

const QStringList PanelControls{"Label60", "text60", "Label200", "text200", "Label50", "text50", "Command5", "Command6"};

void addCostPanel(ControlTable& table) {
  int tab = 0;
  for (const ControlSpec& control : table) tab = std::max(tab, control.tabIndexValue + 1);
  table.push_back(ctl::label("Label60", "Importo:", 240, 6840, 1200, 255));
  table.push_back(ctl::amount("text60", 1560, 6840, 1695, 255).integerDigits(7).readOnly().noTabStop());
  table.push_back(ctl::label("Label200", "Causale:", 240, 7200, 1200, 255));
  table.push_back(ctl::text("text200", 1560, 7200, 3735, 255).maxLength(30).tabIndex(tab + 1));
  table.push_back(ctl::label("Label50", "Conto:", 240, 7560, 1200, 255));
  table.push_back(ctl::text("text50", 1560, 7560, 3735, 255).maxLength(30).tabIndex(tab));
  table.push_back(ctl::button("Command5", "&Registra", 6000, 6960, 1455, 375).spokenName(QStringLiteral("Registra costo")).tabIndex(tab + 2));
  table.push_back(ctl::button("Command6", "&Annulla", 6000, 7440, 1455, 375).spokenName(QStringLiteral("Annulla costo")).tabIndex(tab + 3));
}

JournalWindowSpec mcfaSpec() {
  JournalWindowSpec spec;
  spec.name = QString::fromLatin1(MCFA::WindowName);
  spec.caption = QStringLiteral("Registrazione fattura acquisto");
  spec.profile = &purchaseInvoiceProfile();
  spec.arrange = addCostPanel;
  spec.height = PanelHeight;
  return spec;
}

} // namespace

MCFA::MCFA() : JournalWindow(mcfaSpec()) {
  onClick("command1", [this] { registerInvoice(); });
  onClick("Command2", [this] { unload(); });
  useAccountNameField(*this, "text50");
  // "des.dat" is written in Windows-1252: a causale it cannot hold is not typed.
  useAnsiOnlyInput(*this, "text200");
  onClick("Command5", [this] { postCost(); });
  onClick("Command6", [this] { unload(); });
}

void MCFA::load() {
  JournalWindow::load();
  setText("text200", lastPostedCausale());
  showCostPanel(false);
  setClientHeight(OpeningHeight);
}

void MCFA::setClientHeight(int twips) {
  setFixedHeight(twipsToPixels(twips));
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->adjustSize();
}

void MCFA::showCostPanel(bool shown) {
  for (const QString& name : controlNames()) {
    if (PanelControls.contains(name))
      control(name)->setVisible(shown);
    else
      control(name)->setEnabled(!shown);
  }
}

void MCFA::registerInvoice() {
  const JournalEntry entry = typedEntry();
  const NonDeductibleVat vat = proposedCostPosting(entry, profile().lineCount);
  if (vat.unread) return;  // reported: the typed invoice stays as it is
  const bool posting = !vat.sum.isZero();
  JournalRegistration done;
  // An invoice that goes on to its posting stores no supplier default.
  const JournalProfile& registering = posting ? purchaseInvoiceBeforeCostProfile() : profile();
  if (!settleRegistration(registerJournalDocument(registering, entry, done), done)) return;
  if (!posting) {
    endRegistration(done, 1, true);
    return;
  }
  offerImage(done, 1);
  setText("text50", vat.account);
  openCostPanel(formatAmount(vat.sum));
}

void MCFA::openCostPanel(const QString& amount) {
  showCostPanel(true);
  setClientHeight(PanelHeight);
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->move(frame->x(), twipsToPixels(50));
  setText("text60", amount);
  setFocusTo("text50");
}

void MCFA::postCost() {
  const Outcome outcome =
      postNonDeductibleCost({text("text1"), text("text7"), text("text50"), text("text60"), text("text200")});
  if (!outcome.done()) {
    presentOutcome(*this, outcome);
    return;
  }
  showCostPanel(false);
  setClientHeight(AfterPostingHeight);
  clearForNextDocument();
  setText("text60", QString());
  rememberPostedCausale(text("text200"));
  setFocusTo("text1");
}

} // namespace zenfo
