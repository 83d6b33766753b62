// AmountField: the numeric edit field of the amounts. It takes digits, one decimal comma (or
// the keypad's decimal key where the window turns it into a comma), a leading minus, at most
// integerDigits() digits before the decimal sign and two after it, and shows its value in the
// Italian format once normalised ("1.234,56"). An empty field counts as 0 and stays empty.
// What it types or is pasted is read as every amount is read (parseAmount: "€ 1.234,56",
// "1 234,56" and "1,234.56" too), and shown as every amount is shown (formatAmount). A key or a
// paste it cannot take beeps; a text that is no amount is refused as the field is left, so what
// the field shows once left is always the amount the window takes.
#pragma once

#include "common/currency.h"

#include <QLineEdit>

namespace zenfo {

class AmountField : public QLineEdit {
  Q_OBJECT

 public:
  explicit AmountField(QWidget* parent = nullptr);

  void setIntegerDigits(int digits);
  int integerDigits() const { return integerDigits_; }

  // The value to the cent (half a cent away from zero). A text that is no amount can stand only
  // while the field is being typed in (leaving it is refused), and counts as 0 meanwhile.
  Currency value() const;
  // Blank, or a text that reads as an amount.
  bool holdsAmount() const;
  // Shows the value formatted. Values wider than integerDigits() are shown whole: an amount
  // computed by the program is never cut.
  void setValue(Currency value);
  bool isBlank() const { return text().trimmed().isEmpty(); }

  // Says why the field was not left, in words, beside the beep: on screen by the field, and to a
  // screen reader as the field's description, which it reads when the focus comes back to it.
  // The words stay until the text is changed.
  void sayRefused();

  static inline const QString RefusedWords = QStringLiteral("L'importo inserito non è valido");
  static inline const QString NegativeWords = QStringLiteral("Qui l'importo non può essere negativo");

 private:
  int integerDigits_ = 6;
};

// The rule of every amount field as it is left: what was typed is read again and shown in the
// Italian format. A blank field stays blank. A text that cannot be read is left as it is and
// the answer is false: the field is not to be left.
[[nodiscard]] bool NormaliseAmountField(AmountField* field);

} // namespace zenfo
