/*
 * Shows one imported row in a customer or supplier form, lets the user correct it, and registers
 * it. The constructor binds controls to the members of a PartyEntry; load() uses those bindings to
 * show the row handed over by the main window, and registerRow() uses them to read back what the
 * user left there. Payment terms stand apart, in a list refilled each time it opens. Closing the
 * window lets the caller go on to the next row, while endImportRun() ends the run as a whole.
 */
#include "Importazione/ui/import_registration_window.h"

#include "Importazione/import_codes.h"
#include "Importazione/import_data_access.h"
#include "Importazione/import_run.h"
#include "Importazione/import_values.h"
#include "common/ui/forms/date_field.h"
#include "common/ui/forms/forms.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/message.h"
#include "masterdata/party_registration.h"
#include "masterdata/ui/party_window.h"
#include "masterdata/payment_terms.h"
#include "shell/ui/popup_commands.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QTextEdit>

namespace zenfo::importazione {

namespace {

const QString Notes = QStringLiteral("RichTextBox1");
// Used both for the form's size and for the row of buttons, so the two move together.
constexpr int ButtonsTop = PartyTabsHeight + 360;

FormSpec registrationSpec(const QString& name, const QString& title) {
  FormSpec spec = partyFormSpec(name, title, ButtonsTop);
  spec.fontSize = 9.75;
  spec.themed = false;
  return spec;
}

// The shared customer and supplier controls and buttons come first; "&Termina", which ends the run
// and not just this row, is added to the buttons here.
ControlTable registrationControls(PartyKind kind) {
  ControlTable t = partyTabControls(kind, 120, PartyTabLayout::ImportTool);
  ControlTable buttons = partyButtons(ButtonsTop, 1320, 4080);
  buttons.push_back(ctl::button("XPButton205", "&Termina", 6840, ButtonsTop, 1455, 375).tabIndex(32));
  t.insert(t.end(), buttons.begin(), buttons.end());
  return t;
}

} // namespace

ImportRegistrationWindow::ImportRegistrationWindow(const QString& name, const QString& title, PartyKind kind)
    : Form(registrationSpec(name, title), registrationControls(kind)), kind_(kind), fields_(*this) {
  using E = PartyEntry;
  // One list of bindings serves both directions, so a field added here is both shown and
  // registered. The payment terms are not among them: registerRow() adds them by hand.
  fields_.text("text1", &E::name)
      .text("text2", &E::nameLine2)
      .text("text3", &E::address)
      .text("text5", &E::city)
      .text("text6", &E::province)
      .text("text4", &E::postCode)
      .text("TEXT7", &E::vatNumber)
      .text("text9", &E::fiscalCode)
      .text("text13", &E::phone)
      .text("text14", &E::fax)
      .text("text30", &E::email)
      .richText(Notes, &E::notes);
  // Birth details are bound for suppliers only; for a customer they take no part in show() or
  // read().
  if (kind_ == PartyKind::Supplier) {
    fields_.date("text201", &E::birthDate).text("text202", &E::birthPlace).text("text203", &E::birthProvince);
    useOptionalDateFieldRules(*this, "text201", CheckDateInWideRange);
  }
  // The name is checked as the user leaves it. A name that is not accepted keeps the focus, so the
  // reason is seen before the other fields are worked on.
  onLeave("text1", [this] {
    const Outcome taken = checkNewPartyName(text("text1"));
    if (taken.done()) return LeaveResult::Accept;
    presentOutcome(*this, taken);
    return LeaveResult::KeepFocus;
  });
  // Province and fiscal code are put in capitals when left, not while typing. The lambda keeps its
  // own copy of the control name.
  for (const char* upper : {"text6", "text9"})
    onLeave(upper, [this, name = QString::fromLatin1(upper)] { setText(name, text(name).toUpper()); });
  wireNotesButtons(*this, Notes, [this] { chooseEditorFont(*control<QTextEdit>(Notes)); });
  // The form must see the list's events before the list does, to refill it in time.
  control<QComboBox>("combo1")->installEventFilter(this);
  onClick("command1", [this] { registerRow(); });
  // Goes past registerRow(), so the row is skipped with nothing stored.
  onClick("Command2", [this] { unload(); });
  onClick("XPButton205",
          [this] { askToEnd(QStringLiteral("Uscire dal programma senza terminare l'importazione dati ?")); });
}

void ImportRegistrationWindow::load() {
  fillPaymentTermsList();
  // The list must already be filled, since the default is looked up among its entries.
  chooseDefaultTerms();
  PartyEntry entry = importedRow();
  // The notes are set aside and shown as plain text, so a "<" in the source appears as a character
  // and is not read as markup. They go in after show(), which would otherwise put the emptied
  // member over them.
  const QString notes = entry.notes;
  entry.notes.clear();
  fields_.show(entry);
  control<QTextEdit>(Notes)->setPlainText(notes);
  // Told before the row can be registered, as the customer window tells it as a field is left:
  // a code is never stored changed without a word.
  if (const QStringList warnings = importedCodeWarnings(); !warnings.isEmpty()) {
    beep();
    ShowMessage(warnings.join(u'\n'), 48, QString());
  }
}

void ImportRegistrationWindow::fillPaymentTermsList() {
  auto* list = control<QComboBox>("combo1");
  list->clear();
  list->addItems(paymentTermsDescriptions());
  list->setCurrentIndex(-1);
}

// A refill drops the current choice. If the user then picks nothing, registerRow() goes back to
// the default terms.
void ImportRegistrationWindow::refillPaymentTerms() { fillPaymentTermsList(); }

void ImportRegistrationWindow::chooseDefaultTerms() {
  auto* list = control<QComboBox>("combo1");
  // The description must match in full and in case; without a match the selection stays as it was.
  const int index = list->findText(QString::fromUtf8(DefaultPaymentTerms), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index >= 0) list->setCurrentIndex(index);
}

// The list is filled again each time it opens, so terms registered meanwhile show up.
bool ImportRegistrationWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == control("combo1")) {
    // A mouse press, F4, and Alt with the up or down arrow count as opening. The event is then
    // passed on, so the list opens with the fresh entries.
    const bool opening =
        event->type() == QEvent::MouseButtonPress ||
        (event->type() == QEvent::KeyPress && [&] {
          const auto* key = static_cast<QKeyEvent*>(event);
          return key->key() == Qt::Key_F4 ||
                 ((key->modifiers() & Qt::AltModifier) && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up));
        }());
    if (opening) refillPaymentTerms();
  }
  return Form::eventFilter(watched, event);
}

void ImportRegistrationWindow::registerRow() {
  // A customer needs an entry selected in the list; for a supplier any text in the box counts as
  // terms given.
  const bool noTerms = kind_ == PartyKind::Customer ? control<QComboBox>("combo1")->currentIndex() < 0
                                                     : text("combo1").isEmpty();
  if (noTerms) chooseDefaultTerms();
  PartyEntry entry = fields_.read();
  // Taken after the default has been tried. If the default is not in the list either, whatever
  // text the box holds goes to registerParty(), which has the last word.
  entry.paymentTerms = text("combo1");
  const Outcome outcome = registerParty(entry, kind_, NextYearCopy::Leave);
  // A refusal is shown here and leaves the window open with the user's values, so the entry can be
  // corrected and registered again.
  if (outcome.refused()) {
    presentOutcome(*this, outcome);
    return;
  }
  // A failed write was reported where it happened; the row stays on screen for another try
  // or for "&Annulla".
  if (outcome.failed()) return;
  unload();
}

void ImportRegistrationWindow::askToEnd(const QString& question) {
  if (ShowMessage(question, 292, QString()) == AnswerYes) endImportRun();
}

bool ImportRegistrationWindow::queryClose() {
  if (ShowMessage(QStringLiteral("Uscire dal programma?"), 292, QString()) != AnswerYes) return false;
  endImportRun();
  return true;
}

} // namespace zenfo::importazione
