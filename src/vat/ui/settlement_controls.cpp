#include "vat/ui/settlement_controls.h"

#include "common/forms/amount_field.h"
#include "common/forms/field_bindings.h"
#include "common/globals.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>

namespace zenfo {

namespace {

const QColor LightGrey = QColor(224, 224, 224);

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

void addPeriodOptions(ControlTable& table, const QString& kindBox, const QString& monthBox, const QString& quarterBox,
                      int firstTop, int monthLefts[2], const QStringList& quarterCaptions) {
  table.push_back(ctl::option("Option1", "Mensile", 120, firstTop, 1455, 255).in(kindBox));
  table.push_back(ctl::option("Option2", "Trimestrale", 120, firstTop + 360, 1455, 255).in(kindBox));
  const QStringList months = monthOptions();
  for (int m = 0; m < 12; ++m)
    table.push_back(ctl::option(months[m], MonthNames.at(size_t(m + 1)), monthLefts[m / 6], firstTop + 240 * (m % 6), 1215, 255)
                        .in(monthBox));
  const QStringList quarters = quarterOptions();
  for (int q = 0; q < 4; ++q)
    table.push_back(ctl::option(quarters[q], quarterCaptions[q], 120, firstTop + 240 * q, 735, 255).in(quarterBox));
}

void selectCurrentPeriod(Form& form) {
  const int month = currentDate().month();
  form.setChecked(monthOptions()[month - 1], true);
  form.setChecked(quarterOptions()[quarterOfMonth(month) - 1], true);
}

VatPeriod chosenPeriod(const Form& form) {
  if (form.isChecked(QStringLiteral("Option2"))) return VatPeriod::quarterly(std::max(checkedOption(form, quarterOptions()), 0) + 1);
  return VatPeriod::monthly(std::max(checkedOption(form, monthOptions()), 0) + 1);
}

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

void proRataRule(Form& form) {
  const bool proRata = form.isChecked(QStringLiteral("Check7"));
  form.control(QStringLiteral("text900"))->setEnabled(proRata);
  greyField(form, QStringLiteral("text900"), !proRata);
  if (proRata) {
    form.setChecked(QStringLiteral("Check2"), false);
    form.control(QStringLiteral("Check2"))->setEnabled(false);
  } else {
    form.setText(QStringLiteral("text900"), QStringLiteral("0"));
    form.control(QStringLiteral("Check2"))->setEnabled(true);
  }
}

void withoutEditPopup(Form& form, const QStringList& fields) {
  for (const QString& name : fields)
    if (form.has(name)) form.onRightClick(name, [] {});
}

void refuseSign(Form& form, const QString& name) {
  form.onKeyPress(name, [](KeyEvent& key) {
    if (key.text == QStringLiteral("-")) key.consumed = true;
  });
}

void addSettlementFieldRules(Form& form, bool hasInterestRate) {
  withoutEditPopup(form, excludedCodeFields() + QStringList{QStringLiteral("text40"), QStringLiteral("text900")});
  refuseSign(form, QStringLiteral("text3"));
  if (hasInterestRate) {
    refuseSign(form, QStringLiteral("text600"));
    form.onLeave(QStringLiteral("text600"), [&form] {
      return amountOf(form, QStringLiteral("text600")) > Currency::fromWhole(99) ? LeaveResult::Refuse : LeaveResult::Accept;
    });
  }
  form.onLeave(QStringLiteral("text900"), [&form] {
    return form.text(QStringLiteral("text900")).toInt() > 100 ? LeaveResult::Refuse : LeaveResult::Accept;
  });
}

SettlementRequest readSettlementControls(const Form& form, const SettlementControlNames& names) {
  SettlementRequest request;
  SettlementSettings& s = request.settings;
  fillProgramSettings(s);
  s.period = names.periodic ? chosenPeriod(form) : VatPeriod::annual();
  s.companyHeading = form.isChecked(names.companyHeading);
  s.codeDescriptions = form.isChecked(QStringLiteral("Check20"));
  s.ventilation = form.isChecked(QStringLiteral("Check2"));
  s.receiptsAmount = amountOf(form, QStringLiteral("text3"));
  const QStringList codes = excludedCodeFields();
  for (int i = 0; i < ExcludedVentilationCodeCount; ++i) s.excludedCodes[size_t(i)] = form.text(codes[i]);
  s.roundToEuro = form.isChecked(QStringLiteral("Check6"));
  s.proRata = form.isChecked(QStringLiteral("Check7"));
  s.proRataPercent = form.text(QStringLiteral("text900")).toInt();
  if (names.periodic) {
    s.interest = form.isChecked(QStringLiteral("Check5"));
    s.interestRate = amountOf(form, QStringLiteral("text600"));
    s.note1 = form.text(QStringLiteral("Text1"));
    s.note2 = form.text(QStringLiteral("Text2"));
  }
  request.preview = form.isChecked(names.preview);
  request.definitive = !names.definitive.isEmpty() && form.isChecked(names.definitive);
  return request;
}

} // namespace zenfo
