/*
 * Stores part of the cover as a text file of 34 lines and reads it back. A line is known only by
 * its place, so writer and reader walk the same two member tables in the same order, with the
 * sixteen VAT-code choices at the end. Reading starts from the values shown and replaces those
 * whose line is present and readable. The last two functions build the telematic file's path and
 * the caption that shows it.
 */
#include "spesometro/spesometro_cover.h"

#include "common/ansi_text.h"
#include "common/typed_text.h"

#include <QList>

#include <optional>

namespace zenfo {

namespace {

const QByteArray LineEnd = QByteArrayLiteral("\r\n");
// 2 options, 11 taxpayer lines, the sex, 3 commitment lines, the commitment position and 16
// VAT-code choices. Further lines in a file are ignored.
constexpr int CoverLines = 34;

// The text lines of the cover, in file order after the two option lines (lines 3 to 13, then
// 15 to 17), each with the member that holds it.
using TextMember = QString SpesometroCoverValues::*;
// The order is the file format: moving, adding or removing an entry shifts the lines after it, and
// files already saved would be misread.
constexpr TextMember TaxpayerLines[] = {
    &SpesometroCoverValues::fiscalCode,   &SpesometroCoverValues::vatNumber,   &SpesometroCoverValues::companyName,
    &SpesometroCoverValues::activityCode, &SpesometroCoverValues::telephone,   &SpesometroCoverValues::email,
    &SpesometroCoverValues::surname,      &SpesometroCoverValues::firstName,   &SpesometroCoverValues::birthDate,
    &SpesometroCoverValues::birthTown,    &SpesometroCoverValues::birthProvince};
constexpr TextMember CommitmentLines[] = {&SpesometroCoverValues::intermediaryFiscalCode,
                                          &SpesometroCoverValues::cafNumber, &SpesometroCoverValues::commitmentDate};

QString trueFalse(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

[[nodiscard]] std::optional<bool> readTrueFalse(const QString& line) {
  if (line == QLatin1String("True")) return true;
  if (line == QLatin1String("False")) return false;
  return std::nullopt;
}

// A position: the place of the chosen entry from 0, or -1 for none; blanks before it are skipped.
[[nodiscard]] std::optional<int> readPosition(const QString& line) {
  bool ok = false;
  const int value = line.trimmed().toInt(&ok);
  if (!ok || value < -1) return std::nullopt;
  return value;
}

// 3 gives " 3" and -1 gives "-1"; readPosition trims, so the leading blank does not matter on the
// way back.
QString exclusionPosition(int position) {
  return position >= 0 ? QStringLiteral(" %1").arg(position) : QString::number(position);
}

} // namespace

// The kind of communication, the declarant and the year are not written, so readSpesometroCover
// leaves them as shown.
QByteArray writeSpesometroCover(const SpesometroCoverValues& cover, const std::array<int, 16>& vatCodePositions) {
  QStringList lines;
  lines << trueFalse(cover.legalPerson) << trueFalse(cover.naturalPerson);
  for (TextMember member : TaxpayerLines) lines << cover.*member;
  lines << QString::number(cover.sexPosition);
  for (TextMember member : CommitmentLines) lines << cover.*member;
  lines << QString::number(cover.commitmentPosition);
  for (int box = 0; box < VatCodeChoices::BoxCount; ++box) {
    const int position = vatCodePositions[size_t(box)];
    lines << (box < VatCodeChoices::ExclusionCount ? exclusionPosition(position) : QString::number(position));
  }
  QByteArray bytes;
  // A value is a line: one holding a line break would shift every value after it.
  for (const QString& line : lines) bytes += toAnsi(oneLineText(line)) + LineEnd;
  return bytes;
}

SavedSpesometroCover readSpesometroCover(const QByteArray& bytes, const SavedSpesometroCover& shown) {
  QList<QByteArray> raw = bytes.split('\n');
  QStringList lines;
  for (int i = 0; i < raw.size() && lines.size() < CoverLines; ++i) {
    QByteArray line = raw[i];
    // Taken as a line, this empty piece would clear the sixth value of a file of 5 lines instead
    // of leaving it as shown.
    if (i == raw.size() - 1 && line.isEmpty()) break;  // after the last line end
    if (line.endsWith('\r')) line.chop(1);
    lines << fromAnsi(line);
  }
  SavedSpesometroCover saved = shown;
  SpesometroCoverValues& cover = saved.cover;
  auto line = [&](int number) -> std::optional<QString> {  // numbered from 1
    if (number > lines.size()) return std::nullopt;
    return lines[number - 1];
  };
  auto option = [&](int number, bool& into) {
    if (auto text = line(number))
      if (auto value = readTrueFalse(*text)) into = *value;
  };
  auto position = [&](int number, int& into) {
    if (auto text = line(number))
      if (auto value = readPosition(*text)) into = *value;
  };
  // An empty line is a value here and clears the text, while for an option or a position it does
  // not read and changes nothing.
  auto text = [&](int number, QString& into) {
    if (auto value = line(number)) into = *value;
  };

  option(1, cover.legalPerson);
  option(2, cover.naturalPerson);
  int number = 3;
  for (TextMember member : TaxpayerLines) text(number++, cover.*member);
  position(number++, cover.sexPosition);
  for (TextMember member : CommitmentLines) text(number++, cover.*member);
  position(number++, cover.commitmentPosition);
  for (int box = 0; box < VatCodeChoices::BoxCount; ++box) position(number++, saved.vatCodePositions[size_t(box)]);
  return saved;
}

// The data path must end with a separator, since none is added: "data/", " ABC " and "2012" give
// "data/Spesometro/ABC-2012.spe".
QString spesometroFileName(const QString& dataPath, const QString& fiscalCode, const QString& year) {
  return dataPath + QStringLiteral("Spesometro/") + fiscalCode.trimmed() + u'-' + year + QStringLiteral(".spe");
}

QString spesometroFileLabel(const QString& dataPath, const QString& fiscalCode, const QString& year) {
  if (fiscalCode.isEmpty()) return QString();
  return QString::fromUtf8("Il file sarà salvato nella cartella: ") + spesometroFileName(dataPath, fiscalCode, year);
}

} // namespace zenfo
