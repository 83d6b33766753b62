/*
 * Converts between UTF-16 and Windows-1252 with one table for the codes 0x80 to 0x9F; the other
 * codes equal their Unicode values. ansiCode searches the table on the way out and fromAnsi
 * indexes it on the way back.
 */
#include "common/ansi_text.h"

#include <array>

namespace zenfo {

namespace {

// Codes 0x80 to 0x9F; 0 where the code page assigns nothing.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int ansiCode(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
  // The index gives the code: the euro sign, at 0, is 0x80 and U+0153, at 28, is 0x9C.
  for (std::size_t i = 0; i < kHighControls.size(); ++i)
    if (kHighControls[i] != 0 && kHighControls[i] == u) return int(0x80 + i);
  return -1;
}

} // namespace

bool isAnsiChar(QChar c) { return ansiCode(c) >= 0; }

std::optional<char32_t> firstCharacterOutsideAnsi(QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (isAnsiChar(text[i])) continue;
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
      return QChar::surrogateToUcs4(text[i], text[i + 1]);
    // A surrogate without its partner is returned as its own value.
    return text[i].unicode();
  }
  return std::nullopt;
}

char ansiByte(QChar c) {
  const int code = ansiCode(c);
  return code < 0 ? '?' : char(code);
}

// Both conversions write into a buffer sized once: a telematic file is tens of megabytes.
QByteArray toAnsi(const QString& text) {
  // One byte per UTF-16 unit, so a surrogate pair comes out as two question marks.
  QByteArray out(text.size(), Qt::Uninitialized);
  char* to = out.data();
  for (QChar c : text) *to++ = ansiByte(c);
  return out;
}

void fromAnsi(QByteArrayView bytes, QString& out) {
  out.resize(bytes.size());
  QChar* to = out.data();
  for (char b : bytes) {
    // Where char is signed, bytes from 0x80 up would be negative and miss the range test.
    const auto code = static_cast<unsigned char>(b);
    *to++ = code >= 0x80 && code < 0xA0 && kHighControls[code - 0x80] != 0 ? QChar(kHighControls[code - 0x80])
                                                                             : QChar(code);
  }
}

QString fromAnsi(const QByteArray& bytes) {
  QString out;
  fromAnsi(QByteArrayView(bytes), out);
  return out;
}

} // namespace zenfo
