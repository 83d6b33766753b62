/*
 * Builds the entry window for one due date and its variant for the rest of a partial payment. Both
 * share one control table and one constructor, which binds the controls to a DueDateEntry and
 * attaches the handlers; the variant decides the window's name and placement, how the date fields
 * behave and what follows a registration. The register button reads the bound fields into an
 * entry, passes it to registerDueDate and acts on the outcome. The residual window takes its
 * starting values from the Residual* globals, which must therefore be set before it loads.
 */
#include "duedates/ui/REGSCA.h"

#include "common/dates.h"
#include "common/ui/forms/date_field.h"
#include "common/ui/forms/forms.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/residual_handover.h"
#include "common/message.h"
#include "duedates/ui/party_name_field.h"

#include <QLineEdit>

namespace zenfo {

namespace {

FormSpec regscaSpec(bool residual) {
  FormSpec spec;
  spec.name = residual ? REGSCA2::WindowName : REGSCA::WindowName;
  spec.caption = QStringLiteral("Registrazione scadenzario");
  spec.width = 7200;
  spec.height = 3900;
  // The residual window stands over the payment window that opened it.
  spec.placement = residual ? Placement::Centred : Placement::EntryRule;
  spec.keypadDecimalAsComma = true;
  return spec;
}

// Text2 and Text2F occupy the same place, and only one is meant to show: six digits for a
// customer's invoice number, or up to 16 characters for a supplier's. Text2F starts hidden, in
// keeping with the customer option that the manual window checks on loading. The tab order starts
// at the party's name and leaves the options at the top until last.
ControlTable regscaControls() {
  return {
      ctl::frame("Frame1", "", 240, 60, 2760, 615),
      ctl::option("Option1", "Clienti", 120, 240, 1100, 255).in("Frame1").tabIndex(8),
      ctl::option("Option2", "Fornitori", 1320, 240, 1300, 255).in("Frame1").tabIndex(9),
      ctl::frame("Frame2", "", 3120, 60, 3840, 615),
      ctl::option("Option3", "Rimesse dirette", 120, 240, 1740, 255).in("Frame2").tabIndex(10),
      ctl::option("Option4", "Ricevute bancarie", 1920, 240, 1800, 255).in("Frame2").tabIndex(11),
      ctl::label("Label1", "Cliente:", 240, 960, 1335, 255),
      ctl::text("text1", 1680, 900, 4335, 285).maxLength(30).tabIndex(0),
      ctl::label("Label2", "Numero fatt.:", 240, 1380, 1335, 255),
      ctl::text("Text2F", 1680, 1320, 2295, 285).maxLength(16).spokenName(QStringLiteral("Numero fatt. fornitore")).hidden().tabIndex(1),
      ctl::text("Text2", 1680, 1320, 1095, 285).maxLength(6).spokenName(QStringLiteral("Numero fatt. cliente")).digitsOnly().tabIndex(2),
      ctl::label("Label3", "Data fattura:", 240, 1800, 1335, 255),
      ctl::date("text3", 1680, 1740, 1335, 285).tabIndex(3),
      ctl::label("Label4", "Importo:", 240, 2220, 1335, 255),
      ctl::amount("Text4", 1680, 2160, 1815, 285).integerDigits(6).tabIndex(4),
      ctl::label("Label5", "Scadenza:", 240, 2640, 1335, 255),
      ctl::date("Text5", 1680, 2580, 1335, 285).tabIndex(5),
      ctl::button("command1", "&Registra", 1680, 3240, 1455, 375).tabIndex(6),
      ctl::button("Command2", "&Annulla", 3600, 3240, 1455, 375).tabIndex(7),
  };
}

// The fields emptied after a manual registration. The option buttons are left out on purpose of
// the loop, so the party kind and the payment type carry over to the next entry.
const QStringList EntryFields{"text1", "Text2", "Text2F", "text3", "Text4", "Text5"};

} // namespace

REGSCA::REGSCA() : REGSCA(Variant::Manual) {}

// The bindings name controls by their text keys, which must match the control table. Each option
// pair maps to one boolean: the first button stands for true, the second for false.
REGSCA::REGSCA(Variant variant)
    : Form(regscaSpec(variant == Variant::Residual), regscaControls()), variant_(variant), fields_(*this) {
  fields_.options({"Option1", "Option2"}, &DueDateEntry::customers, {true, false}, true)
      .options({"Option3", "Option4"}, &DueDateEntry::directRemittance, {true, false}, true)
      .text("text1", &DueDateEntry::partyName)
      .text("Text2", &DueDateEntry::customerNumber)
      .text("Text2F", &DueDateEntry::supplierNumber)
      .text("text3", &DueDateEntry::invoiceDate)
      .amount("Text4", &DueDateEntry::amount)
      .text("Text5", &DueDateEntry::dueDate);
  onClick("Option1", [this] { showPartyKind(); });
  onClick("Option2", [this] { showPartyKind(); });
  usePartyNameField(*this, "text1", "Option1", "Option2");
  // An empty or unfilled date is refused with the date's own message, like a wrong one. The
  // residual's dates come from the due date paid and stay as they are when entered.
  for (const char* field : {"text3", "Text5"}) {
    if (variant == Variant::Manual) {
      useDateFieldRules(*this, field, CheckDateInRange, [] { return QString(); });
      continue;
    }
    onGotFocus(field, [this, field] {
      // The mask is set on entry only when the field has none, so coming back to the field does
      // not set it again.
      QLineEdit* edit = lineEdit(field);
      if (edit->inputMask().isEmpty()) edit->setInputMask(DateFieldMask);
    });
    onLeave(field, [this, field] { return ValidateDateField(lineEdit(field), QString(), CheckDateInRange); });
  }
  // Keys without text, backspace and digits pass; any other character, such as a letter or a typed
  // slash, is swallowed with a beep.
  onKeyPress("Text5", [](KeyEvent& key) {
    if (key.text.isEmpty() || key.text == QLatin1String("\b") || key.text.at(0).isDigit()) return;
    key.consumed = true;
    beep();
  });
  onClick("command1", [this] { registerEntry(); });
  onClick("Command2", [this] { unload(); });
}

void REGSCA::load() {
  setChecked("Option1", true);
  setChecked("Option3", true);
}

// Switching the kind changes only the label and which number field is visible. A number already
// typed in the other field stays there, and both fields remain bound to the entry.
void REGSCA::showPartyKind() {
  const bool customers = isChecked("Option1");
  setText("Label1", customers ? QStringLiteral("Cliente:") : QStringLiteral("Fornitore:"));
  control("Text2")->setVisible(customers);
  control("Text2F")->setVisible(!customers);
}

void REGSCA::registerEntry() {
  const Outcome outcome = registerDueDate(fields_.read());
  // A refused entry returns before anything is cleared, so the operator can correct what was
  // typed.
  if (!outcome.done()) {
    presentOutcome(*this, outcome);
    return;
  }
  // The residual window holds a single entry, so it closes here and skips the clearing below,
  // which prepares the manual window for another.
  if (variant_ == Variant::Residual) {
    unload();
    return;
  }
  for (const QString& field : EntryFields) {
    if (field == QLatin1String("Text4"))
      binding::clearAmount(*this, field);
    else
      setText(field, QString());
  }
  setFocusTo("text1");
}

REGSCA2::REGSCA2() : REGSCA(Variant::Residual) {}

// Replaces the manual window's load without calling it, since the party kind comes from the
// globals: "f" selects suppliers and any other value customers. The payment type still starts on
// direct remittance.
void REGSCA2::load() {
  const bool customers = ResidualPartyKind != QLatin1String("f");
  setChecked(customers ? "Option1" : "Option2", true);
  setChecked("Option3", true);
  if (customers)
    setText("Text2", QString::number(ResidualInvoiceNumber.trimmed().toLongLong()));
  else
    setText("Text2F", ResidualInvoiceNumber);
  setText("text1", ResidualPartyName);
  setText("text3", ResidualInvoiceDate);
  binding::showAmount(*this, "Text4", ResidualAmount);
  setText("Text5", ResidualDueDate);
}

} // namespace zenfo
