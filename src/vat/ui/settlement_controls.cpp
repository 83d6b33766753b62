/*
 * Holds the controls, the rules and the reader that the settlement windows have in common. The add
 * functions append controls to a window's table, the wiring functions attach the rules to the
 * built form, and "OK" passes the controls through readSettlementControls to PrintVatSettlement.
 * No state is kept here: everything is read from the form by control name at the moment it is
 * needed, so a renamed control must be changed in the tables, the rules and the reader alike.
 */
#include "vat/ui/settlement_controls.h"

#include "common/ui/forms/amount_field.h"
#include "common/ui/forms/amount_sign.h"
#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/globals.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>

namespace zenfo {

namespace {

const QColor LightGrey = QColor(224, 224, 224);

// Both ends are included: "Text" from 4 to 8 gives the five names Text4 to Text8.
QStringList numbered(const QString& base, int first, int last) {
  QStringList names;
  for (int i = first; i <= last; ++i) names << base + QString::number(i);
  return names;
}

Currency amountOf(const Form& form, const QString& name) { return binding::readAmount(form, name); }

} // namespace

QStringList monthOptions() { return numbered(QStringLiteral("mese"), 1, 12); }
QStringList quarterOptions() { return numbered(QStringLiteral("trim"), 1, 4); }
QStringList excludedCodeFields() { return numbered(QStringLiteral("Text"), 4, 8); }

// Needs four quarter captions and two month positions. Names come from monthOptions and
// quarterOptions, so the order in which the options are built is the order in which chosenPeriod
// counts them.
void addPeriodOptions(ControlTable& table, const QString& kindBox, const QString& monthBox, const QString& quarterBox,
                      int firstTop, int monthLefts[2], const QStringList& quarterCaptions) {
  table.push_back(ctl::option("Option1", "Mensile", 120, firstTop, 1455, 255).in(kindBox));
  table.push_back(ctl::option("Option2", "Trimestrale", 120, firstTop + 360, 1455, 255).in(kindBox));
  const QStringList months = monthOptions();
  // The month index starts at 0 but MonthNames is read from 1. Index 7 is mese8, placed in the
  // second column at firstTop + 240.
  for (int m = 0; m < 12; ++m)
    table.push_back(ctl::option(months[m], MonthNames.at(size_t(m + 1)), monthLefts[m / 6], firstTop + 240 * (m % 6), 1215, 255)
                        .in(monthBox));
  const QStringList quarters = quarterOptions();
  for (int q = 0; q < 4; ++q)
    table.push_back(ctl::option(quarters[q], quarterCaptions[q], 120, firstTop + 240 * q, 735, 255).in(quarterBox));
}

void addPeriodPanels(ControlTable& table, int left, int top) {
  table.push_back(ctl::picture("Image1", left, top, 1695, 855));
  table.push_back(ctl::picture("Image2", left + 2040, top, 2655, 1695));
  table.push_back(ctl::picture("Image3", left + 5160, top, 1215, 1215));
  // Measured inside the panel: the second column starts at 1440 and is 1215 wide, so it ends
  // exactly at the 2655 width of Image2.
  int monthLefts[2] = {120, 1440};
  addPeriodOptions(table, "Image1", "Image2", "Image3", 120, monthLefts, {"1°", "2°", "3°", "4°"});
}

void addPeriodicSettlementControls(ControlTable& table) {
  // The controls created hidden are the same ones periodicVentilationFields names, which matches a
  // Check2 that starts unticked. A ventilation control added here must be added there too, or the
  // box will not show it.
  const ControlTable controls = {
      ctl::check("Check1", "Definitiva", 360, 1560, 1815, 255),
      ctl::check("Check4", "Intestaz. azienda", 360, 1890, 1815, 255),
      ctl::check("Check3", "Antepr. di stampa", 360, 2190, 1815, 255),
      ctl::check("Check2", "Ventilazione Iva", 360, 2520, 1935, 255),
      ctl::label("Label2", "Importo corrispettivi:", 2520, 2550, 1815, 255).hidden(),
      ctl::amount("text3", 4440, 2520, 1695, 285).integerDigits(6).hidden(),
      ctl::label("Label3", "Codici iva delle registrazioni da non inserire nel calcolo dell'ammontare degli acquisti:", 360,
                 2880, 6255, 255)
          .hidden(),
      ctl::text("Text4", 2040, 3120, 375, 285).maxLength(2).hidden(),
      ctl::text("Text5", 2520, 3120, 375, 285).maxLength(2).hidden(),
      ctl::text("Text6", 3000, 3120, 375, 285).maxLength(2).hidden(),
      ctl::text("Text7", 3480, 3120, 375, 285).maxLength(2).hidden(),
      ctl::text("Text8", 3960, 3120, 375, 285).maxLength(2).hidden(),
      ctl::label("Label1", "Note:", 360, 3480, 1215, 255),
      ctl::text("Text1", 360, 3720, 6015, 285).maxLength(80),
      ctl::text("Text2", 360, 4080, 6015, 285).maxLength(80),
      ctl::check("Check5", "Interessi versamento trimestrale:", 360, 4560, 3255, 255).disabled(),
      ctl::amount("text600", 3720, 4560, 735, 285).integerDigits(2).disabled(),
      ctl::check("Check6", "Totali arrotondati ad un Euro", 360, 5040, 3255, 255),
      ctl::label("Label4", "Salto righe iniziali:", 4320, 5070, 1575, 255),
      ctl::text("text40", 6000, 5040, 375, 285).digitsOnly().maxLength(2),
      ctl::check("Check20", "Stampa anche descrizione codici", 360, 5520, 3255, 255),
      ctl::check("Check7", "Pro-rata:  %", 360, 6000, 1395, 255),
      ctl::text("text900", 1800, 6045, 495, 285).digitsOnly().maxLength(3).disabled(),
      ctl::button("command1", "OK", 1815, 6600, 1455, 375),
      ctl::button("Command2", "&Annulla", 3495, 6600, 1455, 375),
  };
  table.insert(table.end(), controls.begin(), controls.end());
}

QStringList periodicVentilationFields() {
  return QStringList{QStringLiteral("Label2"), QStringLiteral("text3"), QStringLiteral("Label3")} + excludedCodeFields();
}

// Both groups are set whatever the kind, so each holds a valid choice. In May, index 4 ticks mese5
// and quarter 2 ticks trim2 at index 1.
void selectCurrentPeriod(Form& form) {
  const int month = currentDate().month();
  form.setChecked(monthOptions()[month - 1], true);
  form.setChecked(quarterOptions()[quarterOfMonth(month) - 1], true);
}

// Only the group of the chosen kind counts; the other keeps its tick and is ignored. Positions
// from 0 become periods from 1, and a negative result from checkedOption is raised to 0, so the
// first month or quarter is taken instead of an invalid period 0.
VatPeriod chosenPeriod(const Form& form) {
  if (form.isChecked(QStringLiteral("Option2"))) return VatPeriod::quarterly(std::max(checkedOption(form, quarterOptions()), 0) + 1);
  return VatPeriod::monthly(std::max(checkedOption(form, monthOptions()), 0) + 1);
}

// Changes only the colour; enabling or disabling the field is left to the caller.
void greyField(Form& form, const QString& name, bool grey) {
  QWidget* field = form.control(name);
  QPalette palette = field->palette();
  palette.setColor(QPalette::Base, grey ? LightGrey : QApplication::palette().color(QPalette::Base));
  field->setPalette(palette);
}

void ventilationFieldsRule(Form& form, const QStringList& fields) {
  const bool shown = form.isChecked(QStringLiteral("Check2"));
  for (const QString& name : fields) form.control(name)->setVisible(shown);
}

// Runs at each click on Check7 and settles both sides of the choice, so the two boxes cannot be
// left ticked together by it.
void proRataRule(Form& form) {
  const bool proRata = form.isChecked(QStringLiteral("Check7"));
  form.control(QStringLiteral("text900"))->setEnabled(proRata);
  greyField(form, QStringLiteral("text900"), !proRata);
  if (proRata) {
    form.setChecked(QStringLiteral("Check2"), false);
    form.control(QStringLiteral("Check2"))->setEnabled(false);
  } else {
    // The percentage goes back to 0, so a value typed earlier is not read into the settings after
    // the box is unticked.
    form.setText(QStringLiteral("text900"), QStringLiteral("0"));
    form.control(QStringLiteral("Check2"))->setEnabled(true);
  }
}

void withoutEditPopup(Form& form, const QStringList& fields) {
  // An empty handler takes the place of the pop-up. Names the form does not have are skipped, so
  // one list serves windows with different controls.
  for (const QString& name : fields)
    if (form.has(name)) form.onRightClick(name, [] {});
}

void refuseSign(Form& form, const QString& name) {
  // The field's own rule, which a paste obeys as a key does.
  refuseNegativeAmounts(qobject_cast<AmountField*>(form.control(name)));
}

// Pass hasInterestRate as false for a window without text600, because its rules look that control
// up by name.
void addSettlementFieldRules(Form& form, bool hasInterestRate) {
  withoutEditPopup(form, excludedCodeFields() + QStringList{QStringLiteral("text40"), QStringLiteral("text900")});
  refuseSign(form, QStringLiteral("text3"));
  if (hasInterestRate) {
    refuseSign(form, QStringLiteral("text600"));
    form.onLeave(QStringLiteral("text600"), [&form] {
      // Exactly 99 is accepted and any amount above it keeps the operator in the field.
      return amountOf(form, QStringLiteral("text600")) > Currency::fromWhole(99) ? LeaveResult::Refuse : LeaveResult::Accept;
    });
  }
  // Three digits would allow up to 999, hence the check: 100 passes and 101 is refused. An empty
  // box converts to 0 and passes.
  form.onLeave(QStringLiteral("text900"), [&form] {
    return form.text(QStringLiteral("text900")).toInt() > 100 ? LeaveResult::Refuse : LeaveResult::Accept;
  });
}

// The handlers keep a reference to the form, not a copy, so each click sees the controls as they
// are then. Call this once the form has its controls, since the field rules look them up at once.
void wirePeriodicSettlement(Form& form, bool closeAfterRun) {
  form.onClick(QStringLiteral("Check2"), [&form] { ventilationFieldsRule(form, periodicVentilationFields()); });
  form.onClick(QStringLiteral("Check7"), [&form] { proRataRule(form); });
  addSettlementFieldRules(form, true);
  form.onClick(QStringLiteral("command1"), [&form, closeAfterRun] {
    // The names are given in the order heading, preview, definitive; periodic keeps its default of
    // true, so the period, the interest and the notes are read.
    const SettlementRunResult run = PrintVatSettlement(
        readSettlementControls(form, {QStringLiteral("Check4"), QStringLiteral("Check3"), QStringLiteral("Check1")}));
    // The outcome is presented before the window may unload, while there is still a window to
    // present it on. With closeAfterRun the window closes after a failure too.
    if (!run.outcome.done()) presentOutcome(form, run.outcome);
    if (closeAfterRun) form.unload();
  });
  form.onClick(QStringLiteral("Command2"), [&form] { form.unload(); });
}

// Copies the controls into a request without checking them; the limits are kept by the field rules
// while the operator types and leaves the fields.
SettlementRequest readSettlementControls(const Form& form, const SettlementControlNames& names) {
  SettlementRequest request;
  SettlementSettings& s = request.settings;
  // Comes first so that the operator's choices below overwrite whatever it sets, not the reverse.
  fillProgramSettings(s);
  // A window without period groups must not reach chosenPeriod, which looks for their options.
  s.period = names.periodic ? chosenPeriod(form) : VatPeriod::annual();
  s.companyHeading = form.isChecked(names.companyHeading);
  s.codeDescriptions = form.isChecked(QStringLiteral("Check20"));
  s.ventilation = form.isChecked(QStringLiteral("Check2"));
  // The amount and the codes are copied even while ventilation is unticked and the fields are
  // hidden, so s.ventilation has to be consulted before they are used.
  s.receiptsAmount = amountOf(form, QStringLiteral("text3"));
  const QStringList codes = excludedCodeFields();
  // excludedCodeFields gives five names, so the count must not exceed five.
  for (int i = 0; i < ExcludedVentilationCodeCount; ++i) s.excludedCodes[size_t(i)] = form.text(codes[i]);
  s.roundToEuro = form.isChecked(QStringLiteral("Check6"));
  s.proRata = form.isChecked(QStringLiteral("Check7"));
  s.proRataPercent = form.text(QStringLiteral("text900")).toInt();
  // On the annual window these fields are not read and keep the values they had before this point.
  if (names.periodic) {
    s.interest = form.isChecked(QStringLiteral("Check5"));
    s.interestRate = amountOf(form, QStringLiteral("text600"));
    s.note1 = form.text(QStringLiteral("Text1"));
    s.note2 = form.text(QStringLiteral("Text2"));
  }
  request.preview = form.isChecked(names.preview);
  // An empty name means the window has no such box: the test stops there, no control is looked up
  // and the request is not definitive.
  request.definitive = !names.definitive.isEmpty() && form.isChecked(names.definitive);
  return request;
}

} // namespace zenfo
