/*
 * Limits what can be typed into an amount line edit and turns its text into cents and back. Edits
 * pass through the validator, which takes the digit limit from the field and the reading from the
 * amount_text functions. The value is kept only as text, so cents() parses it anew on each call.
 */
#include "common/forms/amount_field.h"

#include "common/forms/amount_text.h"

#include <QValidator>

namespace zenfo {

namespace {

// Lets through what can still become an amount of the field's width while it is typed.
class AmountValidator : public QValidator {
 public:
  AmountValidator(const AmountField* field) : QValidator(const_cast<AmountField*>(field)), field_(field) {}

  State validate(QString& input, int&) const override {
    const QString text = input.trimmed();
    if (text.isEmpty() || text == QLatin1String("-")) return Intermediate;
    for (int i = 0; i < text.size(); ++i) {
      const QChar c = text.at(i);
      const bool allowed = c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('.') ||
                           (c == QLatin1Char('-') && i == 0);
      if (!allowed) return Invalid;
    }
    if (text.count(QLatin1Char(',')) > 1) return Invalid;
    const int comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0 && text.size() - comma - 1 > 2) return Invalid;
    // The limit is read from the field on each check, so a change made by setIntegerDigits() needs
    // no new validator.
    if (AmountIntegerDigits(text) > field_->integerDigits()) return Invalid;
    qint64 cents = 0;
    // Text such as "1,2." gets past the checks above, its digit count being 0, and stays
    // Intermediate because it cannot be parsed.
    return ParseAmountText(text, &cents) ? Acceptable : Intermediate;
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

qint64 AmountField::cents() const {
  qint64 value = 0;
  // Unreadable text gives 0, which the caller cannot tell from a typed zero.
  return ParseAmountText(text(), &value) ? value : 0;
}

void AmountField::setCents(qint64 cents) { setText(FormatAmountCents(cents)); }

void NormaliseAmountField(AmountField* field) {
  if (!field || field->isBlank()) return;
  qint64 cents = 0;
  // Text that cannot be read stays as typed.
  if (ParseAmountText(field->text(), &cents)) field->setCents(cents);
  field->deselect();
}

} // namespace zenfo
