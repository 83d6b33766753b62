// The checks of the values that go into a telematic file, shared by the files of every
// communication. Each answers the reason a value is refused, in the words the refusal message
// shows (`motivo`), or an empty text when the value may be written.
#pragma once

#include "common/currency.h"

#include <QString>

#include <optional>

namespace zenfo {

// A fiscal code as the file carries it (blanks around removed, upper case): 16 characters with
// the right check character, or a company's 11 digits with the right check digit. Blank is
// refused: callers test optional fields for blank first.
QString telematicFiscalCodeMotivo(const QString& code);
// 11 digits with the right check digit, not all zeros; blank refused.
QString telematicVatNumberMotivo(const QString& number);
// A real date typed "dd/mm/yyyy", years 1900 to 2099.
QString telematicDateMotivo(const QString& text);
// Digits only, at most `maxDigits` of them; blank refused.
QString telematicDigitsMotivo(const QString& text, int maxDigits);
// An amount as typed (parseAmount), not negative, that written "###0.00" takes at most `width`
// characters. The amount read goes to `amount` when given.
QString telematicAmountMotivo(const QString& text, int width = 16, Currency* amount = nullptr);
// Every character in Windows-1252 and none a control character, once the text is as a file
// carries it (telematicText, fixed_record.h); the refused character as shownCharacter names it.
QString telematicTextMotivo(const QString& text);

// A character as a refusal names it: itself, or "U+200B" for one that shows nothing or nothing
// of its own (a control, a zero-width or no-break blank, an accent without its letter) and for
// one outside the basic plane.
QString shownCharacter(char32_t c);

// The refusal of a cover field: Il campo "<label>" non è valido (<motivo>). Il file non viene
// generato.
QString telematicFieldRefusal(const QString& label, const QString& motivo);

} // namespace zenfo
