/*
 * Turns a certification into two files of plain lines and reads them back. Saving refuses a bad
 * fiscal code or a cell the code page cannot hold, composes both files as work copies and then
 * replaces the saved pair in one step. Reading takes the cover first and opens the rows only when
 * the cover is whole. No value carries a label: the place of its line alone says what it is, so
 * each writer and its reader must keep the same order and count.
 */
#include "cu/cu_work_files.h"

#include "common/ansi_text.h"
#include "common/file_replacement.h"
#include "common/telematic/telematic_checks.h"
#include "common/typed_text.h"
#include "common/whole_file.h"
#include "platform/seam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace zenfo {

namespace {

Seam<CuWorkWriteHook> writeHook;

const QString kCoverExtension = QStringLiteral(".cug");
const QString kRowsExtension = QStringLiteral(".cu1");
const QString kEndOfLine = QStringLiteral("\r\n");
// Three options, the texts of cuCoverTexts() and two list positions: the sum holds only while that
// table has 21 texts. readCuCover refuses any other count.
constexpr int kCoverLines = 26;

// A value is a line: one holding a line break (a name imported from a sheet, a cell pasted)
// is written on one line, or every value after it would be read back in the wrong place.
QByteArray linesToBytes(const QStringList& lines) {
  QString text;
  for (const QString& line : lines) text += oneLineText(line) + kEndOfLine;
  return toAnsi(text);
}

// The lines of a file, each without its line end; a last line without one counts too.
QStringList bytesToLines(const QByteArray& bytes) {
  if (bytes.isEmpty()) return {};
  QStringList lines = fromAnsi(bytes).split(u'\n');
  // Text that ends with a line end splits into one piece too many, and only that piece goes. An
  // empty last value survives: "a", CR LF, CR LF gives "a" and an empty line.
  if (lines.last().isEmpty()) lines.removeLast();
  for (QString& line : lines)
    if (line.endsWith(u'\r')) line.chop(1);
  return lines;
}

QString booleanText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

void readBoolean(const QString& line, bool& value) {
  if (line == u"True") value = true;
  if (line == u"False") value = false;
}

// The line's leading whole number.
void readPosition(const QString& line, int& value) {
  // Blanks before the number and whatever follows it are passed over, so " 12 - x" gives 12. The
  // sign is accepted because -1 stands for a list with nothing chosen. A number too large for an
  // int fails in toInt and leaves `value` alone.
  static const QRegularExpression leading(QStringLiteral("^\\s*(-?\\d+)"));
  const QRegularExpressionMatch match = leading.match(line);
  bool ok = false;
  const int number = match.hasMatch() ? match.captured(1).toInt(&ok) : 0;
  if (ok) value = number;
}

Outcome fileError(const QString& description) {
  Outcome o = Outcome::refusal(description, QStringLiteral("Errore"));
  return o;
}

// Writes the work copy at `path`; a failure names `target`, the file the operator knows.
bool writeFile(const QString& path, const QString& target, const QByteArray& bytes, QString* error) {
  // The hook is asked before the file is opened, so a write it refuses creates nothing. The flush
  // belongs to the test because write may only fill Qt's buffer, and a full disk can show itself
  // as late as here.
  QFile file(path);
  if ((writeHook && !writeHook.get()(path)) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(bytes) != bytes.size() || !file.flush()) {
    *error = fileWriteFailure(target);
    return false;
  }
  file.close();
  return true;
}

// Nothing when the file cannot be opened. An empty file gives empty bytes instead, which
// readCuRows takes as a list of no rows and readCuCover refuses.
[[nodiscard]] std::optional<QByteArray> readFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

} // namespace

QByteArray writeCuCover(const CuCoverValues& values) {
  QStringList lines{booleanText(values.ordinary), booleanText(values.substitute), booleanText(values.cancelling)};
  for (const CuCoverText& text : cuCoverTexts()) lines << values.*text.member;
  lines << QString::number(values.representativeRole) << QString::number(values.commitment);
  return linesToBytes(lines);
}

std::optional<CuCoverValues> readCuCover(const QByteArray& bytes, const CuCoverValues& current) {
  const QStringList lines = bytesToLines(bytes);
  // Any other count of lines is a file cut short or one whose values no longer stand on their
  // lines: read as it lies, every value after the fault would land in the wrong field.
  if (lines.size() != kCoverLines) return std::nullopt;
  CuCoverValues values = current;
  readBoolean(lines[0], values.ordinary);
  readBoolean(lines[1], values.substitute);
  readBoolean(lines[2], values.cancelling);
  int line = 3;
  for (const CuCoverText& text : cuCoverTexts()) values.*text.member = lines[line++];
  readPosition(lines[line++], values.representativeRole);
  readPosition(lines[line], values.commitment);
  return values;
}

// One line per cell, row after row with nothing between them: two rows make 88 lines. An empty
// cell still takes its line, or the cells after it would shift. Alignments are not saved.
QByteArray writeCuRows(const std::vector<CuPayeeRow>& rows) {
  QStringList lines;
  lines.reserve(qsizetype(rows.size()) * CuPayeeRow::kColumns);
  for (const CuPayeeRow& row : rows)
    for (const QString& cell : row.cells) lines << cell;
  return linesToBytes(lines);
}

std::optional<std::vector<CuPayeeRow>> readCuRows(const QByteArray& bytes, int columns) {
  const QStringList lines = bytesToLines(bytes);
  // `columns` is tested first because a remainder by zero is undefined. With 44 columns, 88 lines
  // give two rows and 90 give nothing.
  if (columns <= 0 || lines.size() % columns != 0) return std::nullopt;
  std::vector<CuPayeeRow> rows;
  rows.reserve(size_t(lines.size() / columns));
  for (qsizetype first = 0; first < lines.size(); first += columns) {
    CuPayeeRow row;
    // A block wider than a row loses its extra cells; a narrower one leaves the row's last cells
    // as a new row has them.
    for (int c = 0; c < columns && c < CuPayeeRow::kColumns; ++c) row.cell(c) = lines[first + c];
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<QString> cuWorkFileName(const QString& fiscalCode) {
  // Matched after trimming and upper-casing, so " abc1 " becomes "ABC1". The result goes into a
  // path, and the pattern lets no separator or dot through.
  static const QRegularExpression lettersAndDigits(QStringLiteral("^[A-Z0-9]{1,16}$"));
  const QString name = fiscalCode.trimmed().toUpper();
  if (!lettersAndDigits.match(name).hasMatch()) return std::nullopt;
  return name;
}

Outcome writeCuWork(const CuEdition& edition, const QString& dataPath, const CuCoverValues& cover,
                   const std::vector<CuPayeeRow>& rows) {
  // Tested apart from cuWorkFileName, which would refuse an empty code too, to give it a message
  // of its own.
  if (cover.fiscalCode.trimmed().isEmpty())
    return Outcome::refusal(
               QStringLiteral("Deve essere inserito il codice fiscale del contribuente per poter salvare la comunicazione"),
               QString())
        .withoutBeep();
  const std::optional<QString> name = cuWorkFileName(cover.fiscalCode);
  if (!name)
    return Outcome::refusal(QStringLiteral("Il codice fiscale del contribuente può contenere solo lettere e cifre"),
                            QString())
        .withoutBeep();
  // Runs before any folder or file is touched. The message counts certifications from 1, the loop
  // from 0.
  for (size_t r = 0; r < rows.size(); ++r)
    for (const QString& cell : rows[r].cells)
      if (const std::optional<char32_t> c = firstCharacterOutsideAnsi(cell))
        return Outcome::refusal(QStringLiteral("Il carattere \"%1\" della certificazione n. %2 non può essere salvato")
                                    .arg(shownCharacter(*c))
                                    .arg(r + 1),
                                QString())
            .withoutBeep();

  // File names are joined to this path as it stands, so it must end with a separator.
  const QString folder = cuWorkFolder(edition, dataPath);
  QDir().mkpath(folder);
  const WorkFolder work(dataPath);
  const WorkFolder aside(dataPath);
  if (!work.isValid() || !aside.isValid()) return fileError(QStringLiteral("Impossibile scrivere nella cartella dei dati"));
  QString error;
  const QString coverName = *name + kCoverExtension;
  const QString rowsName = *name + kRowsExtension;
  if (!writeFile(work.path() + coverName, folder + coverName, writeCuCover(cover), &error) ||
      !writeFile(work.path() + rowsName, folder + rowsName, writeCuRows(rows), &error))
    return fileError(error);
  if (!replaceFilesAllOrNothing({{work.path() + coverName, folder + coverName}, {work.path() + rowsName, folder + rowsName}},
                                aside, {}))
    return fileError(QStringLiteral("Impossibile salvare i file in %1").arg(QDir::toNativeSeparators(folder)));
  Outcome done = Outcome::success(*name);
  done.message = QStringLiteral("Salvataggio effettuato");
  done.style = 64;
  return done;
}

std::optional<CuWork> readCuWork(const CuEdition& edition, const QString& dataPath, const QString& name,
                                 const CuCoverValues& current, Outcome* failure) {
  const QString base = cuWorkFolder(edition, dataPath) + name;
  // A file that is absent, unreadable or of the wrong length ends here with the same message.
  // `failure` may be null.
  auto damaged = [&](const QString& path) {
    if (failure)
      *failure = fileError(QStringLiteral("Il file \"%1\" è incompleto o danneggiato").arg(QDir::toNativeSeparators(path)));
    return std::nullopt;
  };
  const std::optional<QByteArray> coverBytes = readFile(base + kCoverExtension);
  std::optional<CuCoverValues> cover = coverBytes ? readCuCover(*coverBytes, current) : std::nullopt;
  if (!cover) return damaged(base + kCoverExtension);
  const std::optional<QByteArray> rowBytes = readFile(base + kRowsExtension);
  std::optional<std::vector<CuPayeeRow>> rows = rowBytes ? readCuRows(*rowBytes) : std::nullopt;
  if (!rows) return damaged(base + kRowsExtension);
  return CuWork{*cover, std::move(*rows)};
}

QStringList listCuWorkFiles(const QString& folder) {
  QStringList names;
  // QDir matches the filter without regard to case, while the second test is exact: "X.CUG" passes
  // the first and is left out by the second.
  for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.cug")}, QDir::Files, QDir::Name))
    if (file.fileName().endsWith(kCoverExtension)) names << file.fileName().chopped(kCoverExtension.size());
  // Sorted again because the folder's order was taken on the names with their extension.
  names.sort();
  return names;
}

CuWorkWriteHook setCuWorkWriteHook(CuWorkWriteHook hook) { return writeHook.set(std::move(hook)); }

} // namespace zenfo
