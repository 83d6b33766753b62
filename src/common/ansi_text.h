// Texts of the files that leave the program in the Windows ANSI code page (Windows-1252): the
// conversion both ways and the test of a character, so a field that feeds such a file can refuse
// what the file cannot hold as it is typed.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>

namespace zenfo {

// True when the character has a place in Windows-1252.
bool isAnsiChar(QChar c);

// The first character of `text` that Windows-1252 cannot hold, a pair of surrogates as one.
[[nodiscard]] std::optional<char32_t> firstCharacterOutsideAnsi(QStringView text);

// The text in Windows-1252; a character without a place there becomes "?".
QByteArray toAnsi(const QString& text);

// Bytes of Windows-1252 as text; the five codes the page leaves unassigned pass through as the
// control characters of the same value.
QString fromAnsi(const QByteArray& bytes);
// The same into `out`, replacing what it held: a reader of many records decodes each into one
// text and allocates nothing per record.
void fromAnsi(QByteArrayView bytes, QString& out);

// The byte of `c` in Windows-1252, "?" for a character without a place there.
char ansiByte(QChar c);

} // namespace zenfo
