#include "archives/program_file_names.h"

#include "common/file_set.h"
#include "common/records/file_table.h"
#include "isam/isam.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace zenfo {

namespace {

char asciiLower(char16_t c) { return char(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c); }

// The file table's entry for `prefix` when it has the scope the name's shape says.
bool isTablePrefix(const QString& prefix, FileScope scope) {
  for (const DataFileInfo& file : dataFiles())
    if (file.scope == scope && sameNameInAscii(prefix, QString::fromLatin1(file.prefix.data(), qsizetype(file.prefix.size())))) return true;
  return false;
}

QStringList programFilesOf(const QString& dataPath) {
  QStringList out;
  const QDir dir(dataPath);
  for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
    if (parseProgramFileName(name).kind != ProgramFileKind::None) out << name;
  return out;
}

} // namespace

// Letters compared in ASCII only: a name of another alphabet never passes for one of ours,
// whatever Unicode folds it to (the Kelvin sign to "k").
bool sameNameInAscii(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i].unicode() > 0x7F || b[i].unicode() > 0x7F || asciiLower(a[i].unicode()) != asciiLower(b[i].unicode()))
      return false;
  return true;
}

bool isAscii(const QString& name) {
  return std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() <= 0x7F; });
}

namespace {

// The name read as parseProgramFileName reads it, whatever its year.
ProgramFileName fileOfAnyYear(const QString& name) {
  // Anchored to the whole name: "$" alone would also let a name end in a line feed. Letters and
  // digits are spelt out in ASCII: a case-insensitive [A-Z] or \d takes other alphabets too.
  static const QRegularExpression keyed(QRegularExpression::anchoredPattern(
      QStringLiteral("([0-9]{4}[A-Za-z]{2}|[A-Za-z]{2})?([A-Za-z]+)\\.[Ii][Ss][DdFfMm]")));
  static const QRegularExpression text(QRegularExpression::anchoredPattern(
      QStringLiteral("([0-9]{4}[A-Za-z]{2})?(--\\.[Ii][Ss][Xx]|[Bb][Kk]\\.[Dd][Aa][Tt])")));
  ProgramFileName out;
  if (!isAscii(name)) return out;
  if (const auto match = text.match(name); match.hasMatch()) {
    const QString owner = match.captured(1);
    // The backup date belongs to a company-year; a log also exists before a company is chosen.
    if (owner.isEmpty() && sameNameInAscii(match.captured(2), QStringLiteral("BK.DAT"))) return out;
    out.kind = ProgramFileKind::TextFile;
    out.year = owner.left(4);
    out.company = owner.mid(4);
    out.prefix = match.captured(2);
    return out;
  }
  // A name such as "2016AAct" could be read several ways only if prefixes overlapped with
  // digits or codes; they do not, so the owner's length settles the scope.
  const auto match = keyed.match(name);
  if (!match.hasMatch()) return out;
  const QString owner = match.captured(1);
  QString prefix = match.captured(2);
  FileScope scope = FileScope::Global;
  if (owner.size() == 6) {
    scope = FileScope::Year;
  } else if (owner.size() == 2) {
    scope = FileScope::Company;
  }
  if (!isTablePrefix(prefix, scope)) {
    // The greedy owner group may have eaten the start of a global name ("civa", "cpag",
    // "param"...): try the whole base as a global prefix.
    const QString base = name.section(u'.', 0, 0);
    if (!isTablePrefix(base, FileScope::Global)) return out;
    scope = FileScope::Global;
    prefix = base;
  }
  out.kind = ProgramFileKind::KeyedFile;
  if (scope != FileScope::Global) {
    out.year = owner.size() == 6 ? owner.left(4) : QString();
    out.company = owner.right(2);
  }
  out.prefix = prefix;
  return out;
}

bool isWorkingYear(const QString& year) {
  const int number = year.toInt();
  return number >= FirstWorkingYear && number <= LastWorkingYear;
}

} // namespace

ProgramFileName parseProgramFileName(const QString& name) {
  const ProgramFileName file = fileOfAnyYear(name);
  return file.year.isEmpty() || isWorkingYear(file.year) ? file : ProgramFileName{};
}

QString yearNotWorked(const QString& name) {
  const ProgramFileName file = fileOfAnyYear(name);
  return file.year.isEmpty() || isWorkingYear(file.year) ? QString() : file.year;
}

QString programDiskName(const QString& name) {
  const ProgramFileName file = parseProgramFileName(name);
  switch (file.kind) {
    case ProgramFileKind::KeyedFile: {
      const QString base = name.section(u'.', 0, 0);
      return QString::fromStdString(isam::canonicalPath(base.toStdString())) + u'.' + name.section(u'.', 1).toUpper();
    }
    case ProgramFileKind::TextFile: {
      // As the program writes them: the year, the company code in capitals, then "--.isx" or "BK.DAT".
      const bool backupDate = file.prefix.compare(QLatin1String("BK.DAT"), Qt::CaseInsensitive) == 0;
      return file.year + file.company.toUpper() + (backupDate ? QStringLiteral("BK.DAT") : QStringLiteral("--.isx"));
    }
    case ProgramFileKind::None: break;
  }
  return name;
}

QStringList companyYearFiles(const QString& dataPath, const QString& year, const QString& company) {
  QStringList out;
  for (const QString& name : programFilesOf(dataPath)) {
    const ProgramFileName file = parseProgramFileName(name);
    if (file.company.compare(company, Qt::CaseInsensitive) != 0) continue;
    if (file.year.isEmpty() || file.year == year) out << dataPath + name;
  }
  return out;
}

QStringList dataDirectoryFiles(const QString& dataPath) {
  QStringList out;
  for (const QString& name : programFilesOf(dataPath))
    if (name.section(u'.', -1).startsWith(QLatin1String("IS"), Qt::CaseInsensitive)) out << dataPath + name;
  return out;
}

QStringList dataFilesOfYearsNotWorked(const QString& dataPath) {
  QStringList out;
  for (const QString& name : QDir(dataPath).entryList(QDir::Files, QDir::Name))
    if (!yearNotWorked(name).isEmpty() && name.section(u'.', -1).startsWith(QLatin1String("IS"), Qt::CaseInsensitive))
      out << name;
  return out;
}

QString leftOutForTheirYear(const QString& notDone, const QStringList& names) {
  return notDone + QStringLiteral(", perché di anni che il programma non gestisce (dal %1 al %2): %3")
                       .arg(FirstWorkingYear)
                       .arg(LastWorkingYear)
                       .arg(names.join(QStringLiteral(", ")));
}

QStringList commonFiles(const QString& dataPath) {
  QStringList out;
  for (const QString& name : programFilesOf(dataPath))
    if (isCommonFile(name)) out << dataPath + name;
  return out;
}

bool isCommonFile(const QString& name) {
  const ProgramFileName file = parseProgramFileName(name);
  return file.kind == ProgramFileKind::KeyedFile && file.company.isEmpty();
}

qint64 mostProgramFiles(qint64 companyYears, qint64 companies) {
  // ".ISD", ".ISF" and ".ISM": the names a keyed file may have on disk.
  constexpr qint64 KeyedExtensions = 3;
  // The activity log and the backup date of a company-year; the log of no company.
  constexpr qint64 YearTextFiles = 2;
  constexpr qint64 CommonTextFiles = 1;
  const auto keyedFiles = [](FileScope scope) {
    const auto inScope = [scope](const DataFileInfo& file) { return file.scope == scope; };
    return KeyedExtensions * std::ranges::count_if(dataFiles(), inScope);
  };
  return companyYears * (keyedFiles(FileScope::Year) + YearTextFiles) + companies * keyedFiles(FileScope::Company) +
         keyedFiles(FileScope::Global) + CommonTextFiles;
}

QStringList companyCodesOnDisk(const QString& dataPath) {
  QStringList out;
  for (const QString& name : programFilesOf(dataPath)) {
    const QString code = parseProgramFileName(name).company.toUpper();
    if (!code.isEmpty() && !out.contains(code)) out << code;
  }
  out.sort();
  return out;
}

} // namespace zenfo
