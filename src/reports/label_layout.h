// A sheet of address labels as the operator sets it up: the paper, the grid of equal labels, the
// font, where the text sits in a label and the five typed lines. It travels as a layout file of
// twenty lines ("*.eti") that the operator keeps anywhere on disk.
#pragma once

#include "common/fixed_font.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace zenfo {

// The paper options in the order of the file's first line (1 to 4).
enum class LabelPaper { A4 = 1, Inches11 = 2, Inches12 = 3, Custom = 4 };

struct LabelFont {
  QString name = FixedFontFamily;
  double size = 10;
  bool bold = false;
  bool italic = false;
  bool strikethrough = false;
  bool underline = false;

  friend bool operator==(const LabelFont&, const LabelFont&) = default;
};

inline constexpr int LabelLineCount = 5;
inline constexpr int LabelLineLength = 30;

// "centrato a sinistra", the alignment a new window starts from.
inline constexpr int DefaultLabelAlignment = 6;

struct LabelLayout {
  LabelPaper paper = LabelPaper::A4;
  int customHeightMm = 0;
  int columns = 0;
  int rows = 0;
  double widthMm = 0;
  double heightMm = 0;
  double leftMarginMm = 0;
  double topMarginMm = 0;
  LabelFont font;
  int alignment = DefaultLabelAlignment;  // 0 to 8, the position in the alignment list
  std::array<QString, LabelLineCount> lines;

  friend bool operator==(const LabelLayout&, const LabelLayout&) = default;
};

// The layout as the window's fields hold it: numbers as typed, with a decimal comma.
struct LabelSheetEntry {
  LabelPaper paper = LabelPaper::A4;
  QString customHeight;
  QString columns;
  QString rows;
  QString width;
  QString height;
  QString leftMargin;
  QString topMargin;
  std::array<QString, LabelLineCount> lines;
};

// An empty or unreadable number counts as 0, as an empty field always has.
LabelLayout labelLayoutOf(const LabelSheetEntry& entry, const LabelFont& font, int alignment);
LabelSheetEntry labelSheetEntryOf(const LabelLayout& layout);

// The layout file's twenty lines, in Windows-1252, each ended by CR LF.
QByteArray labelLayoutFileBytes(const LabelLayout& layout);

// Applies the lines of a layout file in their order. A line missing (a short file) or one that
// does not hold a valid value for its setting leaves that setting as it was, so whatever the
// bytes are, only what they validly say changes.
void applyLabelLayoutFile(const QByteArray& bytes, LabelLayout& layout);

// Writes the file whole or not at all (whole_file.h): an earlier file of that name stays as it
// was when the new one cannot be written completely, and `error` says why.
[[nodiscard]] bool writeLabelLayoutFile(const QString& path, const LabelLayout& layout, QString& error);

// Reads the file into the layout; false, with the layout untouched, when it cannot be opened.
[[nodiscard]] bool readLabelLayoutFile(const QString& path, LabelLayout& layout);

// A number as the layout file and the fields write it: a decimal comma, no trailing zeros.
QString labelNumberText(double value);

// A number typed in a field or read from a file: blanks around it ignored, "," or "." as the
// decimal separator. Nothing when the text is no number.
[[nodiscard]] std::optional<double> parseLabelNumber(const QString& text);

} // namespace zenfo
