#include "common/ui/forms/amount_field.h"
#include "common/ui/forms/amount_sign.h"

#include "common/numbers.h"

#include <QValidator>

namespace zenfo {

namespace {

int wholeDigits(Currency value) {
  const Currency magnitude = value.isNegative() ? -value : value;
  return static_cast<int>(QString::number(magnitude.units() / Currency::UnitsPerEuro).size());
}

Currency toCentAwayFromZero(Currency value) {
  return value.isNegative() ? -roundToCentHalfUp(-value) : roundToCentHalfUp(value);
}

// Lets through what can still become an amount of the field's width while it is typed.
class AmountValidator : public QValidator {
 public:
  AmountValidator(const AmountField* field) : QValidator(const_cast<AmountField*>(field)), field_(field) {}

  State validate(QString& input, int&) const override {
    const QString text = input.trimmed();
    for (int i = 0; i < text.size(); ++i) {
      const QChar c = text.at(i);
      const bool allowed = c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('.') ||
                           (c == QLatin1Char('-') && i == 0 && takesNegativeAmounts(field_));
      if (!allowed) return Invalid;
    }
    if (text.count(QLatin1Char(',')) > 1) return Invalid;
    Currency value;
    // "", "-", ",", "1.2.": not an amount yet, but on the way to one.
    if (!parseAmount(text, value)) return Intermediate;
    if (value.units() % (Currency::UnitsPerEuro / 100) != 0) return Invalid;  // a third decimal
    if (wholeDigits(value) > field_->integerDigits()) return Invalid;
    return Acceptable;
  }

 private:
  const AmountField* field_;
};

} // namespace

AmountField::AmountField(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setValidator(new AmountValidator(this));
}

void AmountField::setIntegerDigits(int digits) { integerDigits_ = digits; }

Currency AmountField::value() const {
  Currency value;
  return parseAmount(text(), value) ? toCentAwayFromZero(value) : Currency();
}

void AmountField::setValue(Currency value) { setText(formatAmount(value)); }

namespace {
const char* const UnsignedProperty = "zenfoUnsignedAmount";
} // namespace

void refuseNegativeAmounts(AmountField* field) {
  if (field) field->setProperty(UnsignedProperty, true);
}

bool takesNegativeAmounts(const AmountField* field) { return !field || !field->property(UnsignedProperty).toBool(); }

void NormaliseAmountField(AmountField* field) {
  if (!field || field->isBlank()) return;
  Currency value;
  if (parseAmount(field->text(), value)) field->setValue(value);
  field->deselect();
}

} // namespace zenfo
