/*
 * Converts a label sheet between three forms: the LabelLayout the program works with, the text of
 * the window's fields, and the bytes of a layout file. A setting's place in the file is its line
 * number, so the order in which labelLayoutFileBytes writes and the case numbers in applyLine must
 * change together. Lengths are millimetres in the layout and tenths of a millimetre in the file.
 * On reading, each line is checked alone and a refused one changes nothing, so a file is applied
 * over an existing layout.
 */
#include "reports/label_layout.h"

#include <QByteArrayList>
#include <QFile>
#include <QStringList>
#include <cmath>

#include "common/ansi_text.h"
#include "common/whole_file.h"

namespace zenfo {

namespace {

// Fifteen settings and the five label lines. The limit also keeps the index number - 16 in
// applyLine within 0 to 4.
constexpr int kFileLines = 20;

// The place of the sign, then the number and a blank: how the file has always written numbers.
QString signedNumber(double value) {
  // The sign is written apart from the digits: 12.5 gives " 12,5 " and -12.5 gives "-12,5 ".
  const QString digits = labelNumberText(std::abs(value));
  return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + digits + u' ';
}

QString truth(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

[[nodiscard]] std::optional<double> numberIn(const QString& line, double lowest, double highest) {
  const auto value = parseLabelNumber(line);
  if (!value || *value < lowest || *value > highest) return std::nullopt;
  return value;
}

[[nodiscard]] std::optional<int> wholeIn(const QString& line, int lowest, int highest) {
  const auto value = numberIn(line, lowest, highest);
  // A fraction is refused, not rounded: "3,0" gives 3 and "3,5" nothing. The range was checked
  // first, so the value fits an int.
  if (!value || std::floor(*value) != *value) return std::nullopt;
  return int(*value);
}

[[nodiscard]] std::optional<bool> truthOf(const QString& line) {
  const QString text = line.trimmed();
  if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
  if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
  return std::nullopt;
}

// A font name or a label line: what a field could have held. Anything else (the bytes of a
// picture, say) is not a layout's text.
bool isFieldText(const QString& text, int longest) {
  if (text.size() > longest) return false;
  for (QChar c : text)
    if (!c.isPrint()) return false;
  return true;
}

// Longest font name the platforms keep.
constexpr int kFontNameLength = 31;

void applyLine(int number, const QString& line, LabelLayout& layout) {
  switch (number) {
    case 1:
      if (const auto paper = wholeIn(line, 1, 4)) {
        layout.paper = LabelPaper(*paper);
        // A fixed paper drops the earlier custom height at once, so a file that ends after its
        // first line does not leave it behind.
        if (layout.paper != LabelPaper::Custom) layout.customHeightMm = 0;
      }
      break;
    case 2:
      if (const auto height = wholeIn(line, 0, 999)) layout.customHeightMm = *height;
      break;
    case 3:
      if (const auto columns = wholeIn(line, 0, 99)) layout.columns = *columns;
      break;
    case 4:
      if (const auto rows = wholeIn(line, 0, 99)) layout.rows = *rows;
      break;
    case 5:
    case 6:
    case 7:
    case 8: {
      // Tenths of a millimetre: sizes up to 999.9 mm, margins up to 99.9 mm.
      const double highest = number <= 6 ? 9999 : 999;
      if (const auto tenths = numberIn(line, 0, highest)) {
        double* target[] = {&layout.widthMm, &layout.heightMm, &layout.leftMarginMm, &layout.topMarginMm};
        *target[number - 5] = *tenths / 10;
      }
      break;
    }
    case 9:
      if (!line.trimmed().isEmpty() && isFieldText(line, kFontNameLength)) layout.font.name = line;
      break;
    case 10:
      if (const auto size = numberIn(line, 1, 1638)) layout.font.size = *size;
      break;
    case 11:
    case 12:
    case 13:
    case 14: {
      bool* target[] = {&layout.font.bold, &layout.font.italic, &layout.font.strikethrough,
                        &layout.font.underline};
      if (const auto set = truthOf(line)) *target[number - 11] = *set;
      break;
    }
    case 15:
      if (const auto alignment = wholeIn(line, 0, 8)) layout.alignment = *alignment;
      break;
    default:
      if (isFieldText(line, LabelLineLength)) layout.lines[number - 16] = line;
      break;
  }
}

} // namespace

QString labelNumberText(double value) {
  // Four fixed decimals guarantee a point, where the stripping of zeros stops: 100 goes
  // "100.0000", "100.", "100" and keeps its own zeros.
  QString text = QString::number(value, 'f', 4);
  while (text.endsWith(u'0')) text.chop(1);
  if (text.endsWith(u'.')) text.chop(1);
  // A tiny negative such as -0.00001 rounds to "-0.0000" and would show as "-0".
  if (text == QLatin1String("-0")) text = QStringLiteral("0");
  return text.replace(u'.', u',');
}

std::optional<double> parseLabelNumber(const QString& text) {
  QString number = text.trimmed();
  // With one separator at most, a thousands mark is not understood: "1.234,5" gives nothing, and
  // "1.234" is a little over one.
  if (number.isEmpty() || number.count(u',') + number.count(u'.') > 1) return std::nullopt;
  number.replace(u',', u'.');
  bool ok = false;
  const double value = number.toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

LabelLayout labelLayoutOf(const LabelSheetEntry& entry, const LabelFont& font, int alignment) {
  const auto number = [](const QString& text) { return parseLabelNumber(text).value_or(0); };
  LabelLayout layout;
  layout.paper = entry.paper;
  // The counts and the custom height lose their fraction here, "2,7" becoming 2; applyLine refuses
  // such a value instead.
  layout.customHeightMm = int(number(entry.customHeight));
  layout.columns = int(number(entry.columns));
  layout.rows = int(number(entry.rows));
  layout.widthMm = number(entry.width);
  layout.heightMm = number(entry.height);
  layout.leftMarginMm = number(entry.leftMargin);
  layout.topMarginMm = number(entry.topMargin);
  layout.font = font;
  layout.alignment = alignment;
  layout.lines = entry.lines;
  return layout;
}

// The entry has no place for font and alignment, so a caller going back through labelLayoutOf must
// supply them again. Lengths are rounded to four decimals.
LabelSheetEntry labelSheetEntryOf(const LabelLayout& layout) {
  LabelSheetEntry entry;
  entry.paper = layout.paper;
  entry.customHeight = QString::number(layout.customHeightMm);
  entry.columns = QString::number(layout.columns);
  entry.rows = QString::number(layout.rows);
  entry.width = labelNumberText(layout.widthMm);
  entry.height = labelNumberText(layout.heightMm);
  entry.leftMargin = labelNumberText(layout.leftMarginMm);
  entry.topMargin = labelNumberText(layout.topMarginMm);
  entry.lines = layout.lines;
  return entry;
}

QByteArray labelLayoutFileBytes(const LabelLayout& layout) {
  // A height left over from an earlier custom choice is not saved with a fixed paper; 0 takes its
  // line so the later ones keep their numbers.
  const bool custom = layout.paper == LabelPaper::Custom;
  QStringList lines;
  lines << QString::number(int(layout.paper))
        << u' ' + QString::number(custom ? layout.customHeightMm : 0)
        << QString::number(layout.columns) << QString::number(layout.rows)
        << signedNumber(layout.widthMm * 10) << signedNumber(layout.heightMm * 10)
        << signedNumber(layout.leftMarginMm * 10) << signedNumber(layout.topMarginMm * 10)
        << layout.font.name << signedNumber(layout.font.size) << truth(layout.font.bold)
        << truth(layout.font.italic) << truth(layout.font.strikethrough) << truth(layout.font.underline)
        << signedNumber(layout.alignment);
  for (const QString& line : layout.lines) lines << line;
  QByteArray bytes;
  for (const QString& line : lines) bytes += toAnsi(line) + "\r\n";
  return bytes;
}

void applyLabelLayoutFile(const QByteArray& bytes, LabelLayout& layout) {
  QByteArrayList lines = bytes.split('\n');
  // The terminator of the last line starts no line of its own.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  for (int i = 0; i < lines.size() && i < kFileLines; ++i) {
    QByteArray line = lines[i];
    if (line.endsWith('\r')) line.chop(1);
    applyLine(i + 1, fromAnsi(line), layout);
  }
}

bool writeLabelLayoutFile(const QString& path, const LabelLayout& layout, QString& error) {
  return saveWholeFile(path, labelLayoutFileBytes(layout), error);
}

bool readLabelLayoutFile(const QString& path, LabelLayout& layout) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  applyLabelLayoutFile(file.readAll(), layout);
  return true;
}

} // namespace zenfo
