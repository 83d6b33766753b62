/*
 * Prints withholding certificates for one payee typed by name or for the payees listed when the
 * window opened. The bindings in fields_ turn the heading check box and the note lines into one
 * CertificateSettings, read at each print. The scope option then decides which composing function
 * is called, and the documents it returns are printed one after the other. The window stays open
 * after printing, ready for another payee.
 */
#include "withholding/ui/STARA2.h"

#include "common/ui/forms/forms.h"
#include "common/message.h"
#include "common/ui/report/report_printer.h"
#include "common/ui/lookups/name_fields.h"
#include "withholding/ui/withholding_form_rules.h"
#include "withholding/withholding_certificate.h"

namespace zenfo {

namespace {

constexpr int NoteCount = 5;

FormSpec stara2Spec() {
  FormSpec spec;
  spec.name = STARA2::WindowName;
  spec.caption = QStringLiteral("Stampa certificazione ritenuta d'acconto");
  spec.width = 8160;
  spec.height = 4560;
  return spec;
}

ControlTable stara2Controls() {
  ControlTable table{
      ctl::option("Option1", "Singolo fornitore", 240, 240, 2175, 255).tabIndex(0),
      ctl::option("Option2", "Tutti i fornitori", 2640, 240, 2175, 255).tabIndex(1),
      ctl::label("Label4", "Fornitore", 240, 720, 1215, 255),
      ctl::text("text50", 1560, 690, 4335, 285).maxLength(30).tabIndex(2),
      ctl::label("Label1", "Note", 240, 1170, 1215, 255),
  };
  // The notes stand 330 apart, with tops from 1140 to 2460, and take tab positions 3 to 7, between
  // the payee's 2 and the preview's 8. A sixth note would overlap the check boxes at 2940 and
  // share position 8.
  for (int i = 1; i <= NoteCount; ++i)
    table.push_back(ctl::text(ctl::arrayName("text2", i), 1560, 1140 + (i - 1) * 330, 6375, 285)
                        .maxLength(70)
                        .tabIndex(2 + i));
  table.push_back(ctl::check("Check1", "Anteprima di stampa", 240, 2940, 2175, 255).tabIndex(8));
  table.push_back(ctl::check("Check2", "Intestazione", 2640, 2940, 2175, 255).tabIndex(9));
  table.push_back(ctl::button("command1", "OK", 1800, 3600, 1455, 375).tabIndex(10));
  table.push_back(ctl::button("Command2", "&Annulla", 4440, 3600, 1455, 375).tabIndex(11));
  table.push_back(ctl::combo("Combo1", 6240, 240, 1695, 315).hidden());
  return table;
}

} // namespace

STARA2::STARA2() : Form(stara2Spec(), stara2Controls()), fields_(*this) {
  // The binding counts the notes from 0 while the controls are numbered from 1, so notes[0]
  // belongs to element 1 of text2.
  fields_.check("Check2", &CertificateSettings::companyHeading)
      .rows(&CertificateSettings::notes, NoteCount, [](FieldBindings<QString>& note, int i) {
        note.text(ctl::arrayName("text2", i + 1), [](QString& line) -> QString& { return line; });
      });
  usePayeeField(*this, "text50");
  onClick("Option1", [this] { chooseScope(); });
  onClick("Option2", [this] { chooseScope(); });
  onClick("command1", [this] { print(); });
  onClick("Command2", [this] { unload(); });
}

void STARA2::load() {
  setChecked("Option1", true);
  // A list that could not be read whole (reported) lists nobody.
  fillPayeeList(*this, "Combo1", withholdingPayees().value_or(std::vector<SummaryPayee>{}));
}

// Both options share this handler, which looks at the resulting state and not at the button
// clicked.
void STARA2::chooseScope() {
  const bool single = isChecked("Option1");
  control("text50")->setEnabled(single);
  control("Label4")->setEnabled(single);
}

void STARA2::print() {
  const CertificateSettings settings = fields_.read();
  const bool preview = isChecked("Check1");
  std::optional<CertificateDocuments> documents;
  if (isChecked("Option2")) {
    documents = composeAllCertificates(payeesOfList(*this, "Combo1"), settings);
    if (!documents) return;  // "ra" could not be read whole: reported
  } else {
    const QString name = text("text50");
    if (name.isEmpty()) return;
    // The name is checked again: the account may have changed since the field was left.
    documents = composePayeeCertificate(name, settings);
    // No value means that the name was not accepted, so the operator is sent back to it. An empty
    // set is different: a read failed or the payee has no withholdings in the year, and the loop
    // below simply prints nothing.
    if (!documents) {
      sayNameRefused(NameKind::SupplierOrAgent, name);
      setFocusTo("text50");
      return;
    }
  }
  // One job each; with the preview each is closed before the next is shown.
  for (const ReportLines& document : *documents) printReportLines(document, preview);
}

} // namespace zenfo
