#include "common/ui/forms/amount_field.h"
#include "common/ui/forms/amount_sign.h"

#include "common/message.h"
#include "common/numbers.h"
#include "common/ui/forms/refusal_words.h"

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

// A character an amount may hold as it is typed or pasted: digits, the separators, the blanks
// and the euro sign of a figure copied from a document.
bool mayHold(QChar c) {
  return c.isDigit() || c == u',' || c == u'.' || c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F) ||
         c == QChar(0x20AC);
}

// Lets through what can still become an amount of the field's width while it is typed. What is
// let through and is no amount when the field is left is refused there (NormaliseAmountField).
class AmountValidator : public QValidator {
 public:
  AmountValidator(const AmountField* field) : QValidator(const_cast<AmountField*>(field)), field_(field) {}

  State validate(QString& input, int&) const override {
    const QString text = input.trimmed();
    refusedSign_ = false;
    for (int i = 0; i < text.size(); ++i) {
      const QChar c = text.at(i);
      const bool placedAsSign = c == u'-' && (i == 0 || (i == 1 && text.at(0) == QChar(0x20AC)) ||
                                              (i == 2 && text.at(0) == QChar(0x20AC) && text.at(1) == u' '));
      if (placedAsSign && !takesNegativeAmounts(field_)) {
        refusedSign_ = true;
        return Invalid;
      }
      if (!mayHold(c) && !placedAsSign) return Invalid;
    }
    Currency value;
    if (!parseAmount(text, value)) {
      // "", "-", ",", "1.2.": not an amount yet, but on the way to one; a second comma never is.
      return text.count(u',') > 1 ? Invalid : Intermediate;
    }
    if (value.units() % (Currency::UnitsPerEuro / 100) != 0) return Invalid;  // a third decimal
    if (wholeDigits(value) > field_->integerDigits()) return Invalid;
    return Acceptable;
  }

  // Whether the last text refused was refused for its sign alone.
  bool refusedSign() const { return refusedSign_; }

 private:
  const AmountField* field_;
  mutable bool refusedSign_ = false;
};

} // namespace

AmountField::AmountField(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setValidator(new AmountValidator(this));
  // A key or a paste that cannot be part of an amount is not dropped without a sound.
  // Nor without a word: a sign where the field takes none is told as such.
  connect(this, &QLineEdit::inputRejected, this, [this] {
    beep();
    sayFieldRefused(this, static_cast<const AmountValidator*>(validator())->refusedSign() ? NegativeWords : RefusedWords);
  });
}

void AmountField::sayRefused() { sayFieldRefused(this, RefusedWords); }

bool AmountField::holdsAmount() const {
  Currency value;
  return isBlank() || parseAmount(text(), value);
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

bool NormaliseAmountField(AmountField* field) {
  if (!field || field->isBlank()) return true;
  Currency value;
  if (!parseAmount(field->text(), value)) return false;
  field->setValue(value);
  field->deselect();
  return true;
}

} // namespace zenfo
