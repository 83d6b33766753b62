#include "archives/program_file_names.h"

#include "common/records/file_table.h"
#include "isam/isam.h"

#include <QDir>
#include <QRegularExpression>

namespace zenfo {

namespace {

bool sameText(const QString& a, std::string_view b) {
  return a.compare(QLatin1String(b.data(), qsizetype(b.size())), Qt::CaseInsensitive) == 0;
}

// The file table's entry for `prefix` when it has the scope the name's shape says.
bool isTablePrefix(const QString& prefix, FileScope scope) {
  for (const DataFileInfo& file : dataFiles())
    if (file.scope == scope && sameText(prefix, file.prefix)) return true;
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

ProgramFileName parseProgramFileName(const QString& name) {
  // Anchored to the whole name: "$" alone would also let a name end in a line feed.
  static const QRegularExpression keyed(
      QRegularExpression::anchoredPattern(QStringLiteral("(\\d{4}[A-Z]{2}|[A-Z]{2})?([A-Z]+)\\.IS[DFM]")),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression text(
      QRegularExpression::anchoredPattern(QStringLiteral("(\\d{4}[A-Z]{2})?(--\\.isx|BK\\.DAT)")),
      QRegularExpression::CaseInsensitiveOption);
  ProgramFileName out;
  if (const auto match = text.match(name); match.hasMatch()) {
    const QString owner = match.captured(1);
    // The backup date belongs to a company-year; a log also exists before a company is chosen.
    if (owner.isEmpty() && sameText(match.captured(2), "BK.DAT")) return out;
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

QString programDiskName(const QString& name) {
  if (parseProgramFileName(name).kind != ProgramFileKind::KeyedFile) return name;
  const QString base = name.section(u'.', 0, 0);
  return QString::fromStdString(isam::canonicalPath(base.toStdString())) + u'.' + name.section(u'.', 1).toUpper();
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
