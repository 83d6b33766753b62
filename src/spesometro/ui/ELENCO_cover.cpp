// ELENCO's tab "1) Dati contribuente": the cover's rules, its prefill and its values.
#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/ui/forms/ansi_input.h"
#include "common/ui/forms/date_field.h"
#include "common/ui/forms/forms.h"
#include "spesometro/ui/ELENCO.h"
#include "spesometro/ui/elenco_tables.h"
#include "common/working_context.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace zenfo {

namespace {

const QColor EnabledGround{255, 255, 255};
const QColor DisabledGround{224, 224, 224};

const QStringList NaturalPersonFields = {"text500", "text501", "text502", "text503", "text504", "Combo500"};
const QStringList ProtocolFields = {"Text650", "Text651"};
const QStringList DeclarantTexts = {"Text601", "Text602", "Text603", "Text604", "Text605",
                                    "Text606", "Text607", "Text608", "Text609"};
const QStringList CoverDates = {"text502", "text9", "Text602", "Text603", "Text607"};
// These fields are left out of the Windows-1252 input filter set at the end of setUpCoverRules().
const QStringList DigitFields = {"text2", "text8", "Text9a", "Text650", "Text651"};

// A date field left without a date may read as empty or as the bare mask with its underscores;
// both count as blank.
bool isBlankDate(const QString& text) { return text.isEmpty() || text == QLatin1String("__/__/____"); }

} // namespace

void ELENCO::setUpCoverRules() {
  // Binds the text fields and one check box to their members, for cover_.read() in coverValues().
  // Option buttons and combo boxes are not bound, so a new one must be added to coverValues() by
  // hand.
  cover_.text("text1", &SpesometroCoverValues::fiscalCode)
      .text("text2", &SpesometroCoverValues::vatNumber)
      .text("text3", &SpesometroCoverValues::companyName)
      .text("text1xx", &SpesometroCoverValues::activityCode)
      .text("Text9a", &SpesometroCoverValues::telephone)
      .text("Text9b", &SpesometroCoverValues::email)
      .text("text500", &SpesometroCoverValues::surname)
      .text("text501", &SpesometroCoverValues::firstName)
      .text("text502", &SpesometroCoverValues::birthDate)
      .text("text503", &SpesometroCoverValues::birthTown)
      .text("text504", &SpesometroCoverValues::birthProvince)
      .text("text7", &SpesometroCoverValues::intermediaryFiscalCode)
      .text("text8", &SpesometroCoverValues::cafNumber)
      .text("text9", &SpesometroCoverValues::commitmentDate)
      .text("Text650", &SpesometroCoverValues::communicationProtocol)
      .text("Text651", &SpesometroCoverValues::documentProtocol)
      .check("Check1", &SpesometroCoverValues::declarantPresent)
      .text("Text601", &SpesometroCoverValues::declarantFiscalCode)
      .text("Text602", &SpesometroCoverValues::procedureStart)
      .text("Text603", &SpesometroCoverValues::procedureEnd)
      .text("Text604", &SpesometroCoverValues::declarantName)
      .text("Text605", &SpesometroCoverValues::declarantSurname)
      .text("Text606", &SpesometroCoverValues::declarantFirstName)
      .text("Text607", &SpesometroCoverValues::declarantBirthDate)
      .text("Text608", &SpesometroCoverValues::declarantBirthTown)
      .text("Text609", &SpesometroCoverValues::declarantBirthProvince)
      .text("text10", &SpesometroCoverValues::year);

  onClick("Option1", [this] { taxpayerKindRule(); });
  onClick("Option2", [this] { taxpayerKindRule(); });
  onClick("Option10", [this] { communicationKindRule(); });
  onClick("Option11", [this] { communicationKindRule(); });
  onClick("Check1", [this] { declarantSwitch(); });
  // The tip repeats the whole text of the charge, which may be wider than the box.
  onClick("Combo601", [this] {
    auto* charge = control<QComboBox>("Combo601");
    charge->setToolTip(charge->currentText());
  });
  // The label's text depends on the fiscal code, so it is worked out again when that field is
  // left.
  onLeave("text1", [this] { showFileLabel(); });
  // The mask is set on entry to the field, so until then the field holds its text without one.
  onGotFocus("text9", [this] { lineEdit("text9")->setInputMask(DateFieldMask); });
  for (const QString& field : CoverDates) onLeave(field, [this, field] { return checkCoverDate(field); });

  // Every text of the cover goes into the telematic file, written in Windows-1252.
  for (const QString& name : controlNames()) {
    // Picks the fields by their container, so a text control added to Picture1 gets the filter
    // without being listed here.
    const ControlSpec* spec = controlSpec(name);
    if (spec->containerName == QLatin1String("Picture1") && spec->kind == ControlKind::Text &&
        !DigitFields.contains(name))
      useAnsiOnlyInput(*this, name);
  }
}

void ELENCO::prefillCoverLists() {
  control<QComboBox>("Combo500")->setCurrentIndex(0);
}

// Expects text10 to be set already, since showFileLabel() reads the year from it. The company's
// VAT number is the starting value of both the fiscal code and the VAT number.
void ELENCO::prefillCoverCompany() {
  setText("text1", CompanyReadRecord.CompanyVatNumber);
  setText("text2", CompanyReadRecord.CompanyVatNumber);
  setText("text3", CompanyReadRecord.CompanyName);
  showFileLabel();
  control<QComboBox>("Combo602")->setCurrentIndex(0);
  control<QComboBox>("Combo601")->setCurrentIndex(-1);
  setChecked("Option1", true);
  setChecked("Option10", true);
  // The three rules are called outright, so the enabled fields match the options whether or not
  // setChecked() raises a click.
  taxpayerKindRule();
  communicationKindRule();
  declarantSwitch();
  // Has to follow declarantSwitch(), which sets this box to 0 when Check1 is off.
  control<QComboBox>("Combo601")->setCurrentIndex(-1);  // no charge chosen until the declarant is
}

// The ground is set by hand for both states. setColor() without a colour group writes to all of
// them, so the chosen colour also shows while the field is disabled.
void ELENCO::setFieldEnabled(const QString& name, bool enabled) {
  QWidget* field = control(name);
  field->setEnabled(enabled);
  QPalette palette = field->palette();
  palette.setColor(QPalette::Base, enabled ? EnabledGround : DisabledGround);
  field->setPalette(palette);
}

// The company name and the natural person's fields exclude each other. Disabled fields keep their
// text here, so switching back and forth loses nothing, unlike in the next two rules.
void ELENCO::taxpayerKindRule() {
  const bool natural = isChecked("Option2");
  for (const QString& field : NaturalPersonFields) setFieldEnabled(field, natural);
  setFieldEnabled("text3", !natural);
}

// The protocol numbers are open only with Option11. Going back to another kind erases them, so
// coverValues() cannot return numbers from a choice since withdrawn.
void ELENCO::communicationKindRule() {
  const bool substitutive = isChecked("Option11");
  for (const QString& field : ProtocolFields) {
    setFieldEnabled(field, substitutive);
    if (!substitutive) setText(field, QString());
  }
}

// Without a declarant the texts are erased as well as disabled, and the charge returns to its
// first entry; Combo602 keeps its position.
void ELENCO::declarantSwitch() {
  const bool present = isChecked("Check1");
  for (const QString& field : DeclarantTexts) {
    setFieldEnabled(field, present);
    if (!present) setText(field, QString());
  }
  setFieldEnabled("Combo601", present);
  setFieldEnabled("Combo602", present);
  if (!present) control<QComboBox>("Combo601")->setCurrentIndex(0);
}

// An empty caption hides the label, which also starts hidden in the control table.
void ELENCO::showFileLabel() {
  auto* label = control<QLabel>("Label5");
  const QString caption = spesometroFileLabel(DataPath, text("text1"), text("text10"));
  label->setText(caption);
  label->setVisible(!caption.isEmpty());
}

// A blank date is accepted, so the user can leave the field without filling it; one that fails the
// range check keeps the focus there.
LeaveResult ELENCO::checkCoverDate(const QString& name) {
  QString date = text(name);
  if (isBlankDate(date) || CheckDateInRange(date)) return LeaveResult::Accept;
  return LeaveResult::KeepFocus;
}

SpesometroCoverValues ELENCO::coverValues() const {
  SpesometroCoverValues values = cover_.read();
  values.legalPerson = isChecked("Option1");
  values.naturalPerson = isChecked("Option2");
  // Taken from Option11 alone: with neither option checked the communication counts as ordinary.
  // The two taxpayer kinds are read separately and can both be false.
  values.ordinary = !isChecked("Option11");
  values.sexPosition = control<QComboBox>("Combo500")->currentIndex();
  values.commitmentPosition = control<QComboBox>("combo2")->currentIndex();
  const auto* charge = control<QComboBox>("Combo601");
  // Without a selection the text is empty; the combo positions are passed on as they are, -1
  // included.
  values.chargeText = charge->currentIndex() < 0 ? QString() : charge->currentText();
  values.declarantSexPosition = control<QComboBox>("Combo602")->currentIndex();
  return values;
}

// Writes back the saved texts listed here and leaves the other fields as they are. If neither
// taxpayer kind was saved, the current option stands; the rule then runs in either case to match
// the fields to it.
void ELENCO::showCover(const SavedSpesometroCover& saved) {
  const SpesometroCoverValues& c = saved.cover;
  for (const auto& [name, value] : std::initializer_list<std::pair<const char*, QString>>{
           {"text1", c.fiscalCode},       {"text2", c.vatNumber},     {"text3", c.companyName},
           {"text1xx", c.activityCode},   {"Text9a", c.telephone},    {"Text9b", c.email},
           {"text500", c.surname},        {"text501", c.firstName},   {"text502", c.birthDate},
           {"text503", c.birthTown},      {"text504", c.birthProvince}, {"text7", c.intermediaryFiscalCode},
           {"text8", c.cafNumber},        {"text9", c.commitmentDate}})
    setText(QString::fromLatin1(name), value);
  if (c.legalPerson) setChecked("Option1", true);
  if (c.naturalPerson) setChecked("Option2", true);
  taxpayerKindRule();

  // A place the list no longer holds leaves the box as it was.
  auto place = [this](const QString& name, int position) {
    // With 3 entries, positions 0 to 2 select one, 3 is ignored, and -1 passes the test and clears
    // the box, so a saved "no choice" is restored too.
    auto* box = control<QComboBox>(name);
    if (position < box->count()) box->setCurrentIndex(position);
  };
  place("Combo500", c.sexPosition);
  place("combo2", c.commitmentPosition);
  const QStringList& boxes = vatCodeBoxNames();
  for (int i = 0; i < VatCodeChoices::BoxCount; ++i) place(boxes[i], saved.vatCodePositions[size_t(i)]);
}

} // namespace zenfo
