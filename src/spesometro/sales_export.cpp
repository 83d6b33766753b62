#include "spesometro/sales_export.h"

#include "common/ansi_text.h"
#include "common/archive_errors.h"
#include "common/globals.h"
#include "common/lookups/name_cache.h"
#include "common/lookups/name_index.h"
#include "common/numbers.h"
#include "common/records/table.h"
#include "common/telematic/telematic_checks.h"
#include "common/whole_file.h"
#include "common/typed_text.h"
#include "common/work_session.h"
#include "journals/journal_books.h"

#include <QDir>

#include <algorithm>

namespace zenfo {

namespace {

// The whole chart entry of a customer; a key the chart lacks gives none.
[[nodiscard]] std::optional<AccountRecord> salesExportAccountOf(const AccountRecord& account) { return account; }
using SalesExportAccounts = NameCache<AccountRecord, &salesExportAccountOf>;

constexpr int16_t kJournalOpenPosition = 25;

// A year of lines makes these once a line: each adds to the line in place rather than through
// texts of its own.
void appendCsvValue(QString& line, const QString& value) {
  if (!value.contains(u';') && !value.contains(u'"')) {
    line.append(value);
    return;
  }
  line.append(u'"');
  for (const QChar c : value) {
    if (c == u'"') line.append(u'"');
    line.append(c);
  }
  line.append(u'"');
}

// `text` in a column of `width`: cut to it, or blanks after it.
void appendColumn(QString& line, QStringView text, qsizetype width) {
  const QStringView cut = text.left(width);
  line.append(cut);
  line.resize(line.size() + width - cut.size(), u' ');
}

[[nodiscard]] std::optional<Outcome> refusalOfCharacters(const std::vector<SalesExportRow>& rows) {
  for (const SalesExportRow& row : rows) {
    std::optional<char32_t> bad = firstCharacterOutsideAnsi(row.name);
    if (!bad) bad = firstCharacterOutsideAnsi(row.fiscalCode);
    if (bad)
      return Outcome::refusal(QStringLiteral("Il nominativo \"%1\" contiene il carattere \"%2\", che non può essere "
                                             "scritto nel file")
                                  .arg(row.name, shownCharacter(*bad)),
                              QString())
          .withoutBeep();
  }
  return std::nullopt;
}

} // namespace

QString leadingNumberText(const QString& text) {
  qsizetype end = 0;
  while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') ++end;
  qsizetype start = 0;
  while (start + 1 < end && text[start] == u'0') ++start;
  return end == 0 ? QStringLiteral("0") : text.mid(start, end - start);
}

std::optional<SalesExportRow> salesExportRow(const SalesJournalRecord& line, const AccountRecord* account) {
  if (!account || account->FiscalCode.isEmpty() || !account->VatNumber.trimmed().isEmpty()) return std::nullopt;
  // A row is a line of the file: a name or code stored with a line break (imported by an
  // earlier version) is written on one line.
  return SalesExportRow{line.DocumentDate, leadingNumberText(line.DocumentNumber), oneLineText(account->FiscalCode),
                        Currency::fromDouble(line.TaxableAmount) + Currency::fromDouble(line.VatAmount),
                        oneLineText(account->AccountName)};
}

QString salesExportAmount(Currency amount) { return formatNumber(amount, u"##0.00"); }

QString salesExportHeading() {
  return QStringLiteral("Data       Numero  Codice fiscale         Importo  Nominativo");
}

QString fixedLine(const SalesExportRow& row) {
  constexpr qsizetype AmountWidth = 14;
  const QString amount = salesExportAmount(row.amount);
  QString line;
  line.reserve(11 + 8 + 16 + std::max(AmountWidth, amount.size()) + 2 + 30);
  appendColumn(line, row.date, 11);
  appendColumn(line, row.number, 8);
  appendColumn(line, row.fiscalCode, 16);
  line.resize(line.size() + std::max<qsizetype>(0, AmountWidth - amount.size()), u' ');
  line.append(amount);
  line.append(u"  ");
  appendColumn(line, row.name, 30);
  return line;
}

QString csvLine(const SalesExportRow& row) {
  QString line;
  line.reserve(row.date.size() + row.number.size() + row.fiscalCode.size() + row.name.size() + 24);
  appendCsvValue(line, row.date);
  line.append(u';');
  appendCsvValue(line, row.number);
  line.append(u';');
  appendCsvValue(line, row.fiscalCode);
  line.append(u';');
  appendCsvValue(line, salesExportAmount(row.amount));
  line.append(u';');
  appendCsvValue(line, row.name);
  return line;
}

ReportLines composeSalesExportPrint(const QString& companyName, const std::vector<SalesExportRow>& rows) {
  ReportLines lines;
  lines.PrintReportLine(QString());
  lines.PrintReportLine(companyName);
  lines.PrintReportLine(QString());
  lines.PrintReportLine(salesExportHeading());
  for (const SalesExportRow& row : rows) lines.PrintReportLine(fixedLine(row));
  return lines;
}

QByteArray salesExportFileBytes(SalesExportFile kind, const std::vector<SalesExportRow>& rows) {
  QByteArray bytes;
  bytes.reserve(qsizetype(rows.size()) * 83 + 64);
  const auto add = [&](const QString& line) {
    bytes += toAnsi(line);
    bytes.append("\r\n", 2);
  };
  if (kind == SalesExportFile::Text) add(salesExportHeading());
  for (const SalesExportRow& row : rows) add(kind == SalesExportFile::Text ? fixedLine(row) : csvLine(row));
  return bytes;
}

QString salesExportFilePath(SalesExportFile kind) {
  return DataPath + (kind == SalesExportFile::Text ? QStringLiteral("Temp/DatiFattureVendita.txt")
                                                   : QStringLiteral("Temp/DatiFattureVendita.csv"));
}

std::optional<std::vector<SalesExportRow>> readSalesExportRows() {
  WorkSession session;
  if (!session.useShared<SalesBook::Record>()) return std::nullopt;  // the open reported it
  const Table<SalesBook::Record> journal = workingContext().tableAsOpen<SalesBook::Record>();
  const Table<AccountRecord> chart = chartNames();
  const HeldReads heldChart(chart);

  // A customer has many lines: each account is read once a run. A customer the chart lacks
  // gives no row; one that cannot be read ends the export, which would otherwise leave its
  // lines out without a word.
  SalesExportAccounts accounts(chart, kJournalOpenPosition);
  // The lines of one document come together and mostly share their customer.
  QString lastKey;
  std::optional<AccountRecord> lastAccount;
  std::vector<SalesExportRow> rows;
  const isam::Status status = journal.scan(
      Table<SalesBook::Record>::on<&SalesBook::Record::DocumentNumber>, std::nullopt, std::nullopt,
      Direction::Forward, [&](const Read<SalesBook::Record>& read) {
        const QString& key = read.record().PartyKey;
        if (lastKey.isNull() || key != lastKey) {
          std::optional<std::optional<AccountRecord>> account = accounts(key);
          if (!account) return false;
          lastKey = key;
          lastAccount = std::move(*account);
        }
        if (std::optional<SalesExportRow> row = salesExportRow(read.record(), lastAccount ? &*lastAccount : nullptr))
          rows.push_back(std::move(*row));
        return true;
      });
  if (accounts.failed()) return std::nullopt; // the cache reported the read
  if (status != isam::Ok) {
    ReportArchiveError(status, OpRead, SalesBook::archive, kJournalOpenPosition);
    return std::nullopt;
  }
  return rows;
}

Outcome writeSalesExportFile(SalesExportFile kind, const std::vector<SalesExportRow>& rows) {
  if (std::optional<Outcome> refused = refusalOfCharacters(rows)) return *refused;
  const QString path = salesExportFilePath(kind);
  QString error;
  if (!saveWholeFile(path, salesExportFileBytes(kind, rows), error)) {
    return Outcome::refusal(error, QStringLiteral("Errore"));
  }
  Outcome done = Outcome::success(path);
  done.message = QStringLiteral("Il file è stato registrato in: ") + QDir::toNativeSeparators(path) + QString(100, u' ');
  done.style = 64;
  if (!error.isEmpty()) {
    done.message += u'\n' + error;
    done.style = 48;
  }
  return done;
}

} // namespace zenfo
