// Restoring the backup of a busy company-year (5,000 accounts and 60,000 sales journal lines) over
// the files of the data folder: the archive checked, extracted, its data files checked whole and
// swapped in; beside it the bare extraction of the same archive, every entry written out and
// nothing checked.
#include "bench_support.h"
#include "bench_year.h"

#include "archives/backup_archive.h"
#include "archives/program_file_names.h"
#include "common/data_file_access.h"
#include "common/records/company_records.h"
#include "common/records/journal_records.h"
#include "isam/internal.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <chrono>
#include <ctime>
#include <cstring>
#include <vector>

#include <map>

#include <benchmark/benchmark.h>

namespace {

using namespace zenfo;

constexpr int Accounts = 5000;
constexpr int SalesLines = 60000;

// The archive of the year, made once for the whole run.
const QString& busyYearArchive() {
  static QTemporaryDir folder;
  static const QString path = [] {
    bench::layOutBusyYear(QStringLiteral("2016"), Accounts, SalesLines);
    const QString zip = folder.filePath(QStringLiteral("anno.zip"));
    writeBackupArchive(zip, dataDirectoryFiles(DataPath));
    return zip;
  }();
  return path;
}

void BM_RestoreBusyYear(benchmark::State& state) {
  const QString& zip = busyYearArchive();
  if (zip.isEmpty()) {
    state.SkipWithError("the year could not be laid out");
    return;
  }
  QTemporaryDir target;
  const QString targetPath = target.path() + QLatin1Char('/');
  // The first restore fills the folder; the timed ones replace its files, as over the files in use.
  if (restoreBackupArchive(zip, targetPath, true).result != RestoreDone) {
    state.SkipWithError("the restore failed");
    return;
  }
  // As the restore window runs it: the archive checked, then restored.
  for (auto _ : state) {
    if (checkBackupArchive(zip, targetPath).result != RestoreDone ||
        restoreBackupArchive(zip, targetPath, true).result != RestoreDone)
      state.SkipWithError("the restore failed");
  }
  state.counters["archive_MB"] = double(QFileInfo(zip).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_RestoreBusyYear)->Unit(benchmark::kMillisecond);

// Every entry of the archive inflated into a folder, as an unzip would: the floor of a restore.
bool extractAll(const QString& zip, const QString& folder) {
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, &error);
  if (!archive) return false;
  bool ok = true;
  std::vector<char> buffer(256 * 1024);
  for (zip_int64_t i = 0; ok && i < zip_get_num_entries(archive, 0); ++i) {
    QFile out(folder + QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0)));
    zip_file_t* in = zip_fopen_index(archive, zip_uint64_t(i), 0);
    ok = in && out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    zip_int64_t got = 0;
    while (ok && (got = zip_fread(in, buffer.data(), buffer.size())) > 0) ok = out.write(buffer.data(), got) == got;
    ok = ok && got == 0;
    if (in) zip_fclose(in);
  }
  zip_discard(archive);
  return ok;
}

void BM_BareExtraction(benchmark::State& state) {
  const QString& zip = busyYearArchive();
  QTemporaryDir target;
  const QString targetPath = target.path() + QLatin1Char('/');
  for (auto _ : state)
    if (!extractAll(zip, targetPath)) state.SkipWithError("the extraction failed");
}
BENCHMARK(BM_BareExtraction)->Unit(benchmark::kMillisecond);

// An archive of 100,000 entries: one data file's name and activity logs of as many company-years,
// each as small as a log can be.
const QString& archiveOfManyLogs() {
  static QTemporaryDir folder;
  static const QString path = [] {
    const QString zip = folder.filePath(QStringLiteral("registri.zip"));
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    static const char line[] = "riga\r\n";
    const auto add = [&](const QString& name) {
      zip_source_t* source = zip_source_buffer(archive, line, sizeof line - 1, 0);
      if (zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) zip_source_free(source);
    };
    add(QStringLiteral("civa.ISD"));
    const int logs = bench::sized(99999, 1999);
    for (int i = 0; i < logs; ++i) {
      const QString company = QString(QChar(u'A' + i / 9000 % 26)) + QChar(u'A' + i / 234000);
      add(QStringLiteral("%1%2--.isx").arg(1000 + i % 9000).arg(company));
    }
    if (zip_close(archive) != 0) zip_discard(archive);
    return zip;
  }();
  return path;
}

// The restore window's check of an archive of more entries than an installation can hold: turned
// away on the names alone, before any entry is judged.
void BM_RefuseArchiveOfManyEntries(benchmark::State& state) {
  const QString& zip = archiveOfManyLogs();
  QTemporaryDir target;
  const QString targetPath = target.path() + QLatin1Char('/');
  for (auto _ : state)
    if (const int result = checkBackupArchive(zip, targetPath).result; result != RestoreTooManyEntries)
      state.SkipWithError(("the archive was not refused: " + std::to_string(result)).c_str());
  state.counters["entries"] = bench::sized(100000, 2000);
}
BENCHMARK(BM_RefuseArchiveOfManyEntries)->Unit(benchmark::kMillisecond);

// Archives of one data file of 64 KiB pages, every page after the first of a free-list trunk's
// form listing 16,382 pages, half the file declared free: with no free list in the header, with a
// chain from page 2 whose pages list pages yet to come, and one whose pages list pages already
// arrived. Each is refused; the time is per MB of archive, and the resident memory it took beyond
// what the process held before is said per MB of archive (target: at most 100).
enum class TrunkLists { NoFreeList, PagesToCome, PagesArrived };

QString trunkShapedArchive(TrunkLists lists) {
  constexpr uint32_t PageSize = 65536;
  const uint32_t pages = bench::sized(1024u, 64u); // 64 MiB
  constexpr uint32_t Listed = PageSize / 4 - 2;
  const auto setNumber = [](QByteArray& bytes, qsizetype at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (24 - 8 * i));
  };
  QByteArray file(qsizetype(pages) * PageSize, '\0');
  file.replace(0, 16, QByteArray("SQLite format 3\0", 16));
  file[16] = 0;
  file[17] = 1; // 65536
  file[18] = file[19] = 1;
  file[21] = 64;
  file[22] = file[23] = 32;
  setNumber(file, 28, pages);
  setNumber(file, 32, lists == TrunkLists::NoFreeList ? 0 : 2);
  setNumber(file, 36, pages / 2);
  setNumber(file, 44, 4);
  setNumber(file, 56, 1);
  file[100] = 13; // an empty table leaf: the schema of nothing
  for (uint32_t page = 2; page <= pages; ++page) {
    const qsizetype at = qsizetype(page - 1) * PageSize;
    setNumber(file, at, page < pages ? page + 1 : 0);
    setNumber(file, at + 4, Listed);
    for (uint32_t i = 0; i < Listed; ++i) {
      // Mostly one number, now and then another: the pages pack about as tight as a restore takes.
      const uint32_t varied = i % 64 == 0 ? (i * 7919 + page) % (pages - 1) : 0;
      const uint32_t leaf = lists == TrunkLists::PagesArrived ? 2 + varied % (page - 1) : std::min(page + 1 + varied, pages);
      setNumber(file, at + 8 + 4 * qsizetype(i), leaf);
    }
  }
  const QString zip = QString::fromStdString(bench::scratchFolder("trunchi")) + QStringLiteral("/trunchi%1.zip").arg(int(lists));
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  zip_source_t* source = zip_source_buffer(archive, file.constData(), zip_uint64_t(file.size()), 0);
  if (zip_file_add(archive, "civa.ISD", source, 0) < 0) zip_source_free(source);
  if (zip_close(archive) != 0) zip_discard(archive);
  return zip;
}

// What /proc/self/status says of the resident memory, in KiB: "VmRSS" now, "VmHWM" its peak.
qint64 residentKiB(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field)) return line.mid(qsizetype(std::strlen(field)) + 1).trimmed().split(' ').front().toLongLong();
  return -1;
}

// Restores `zip`, which must be refused as not a data file with nothing of it written, in each
// iteration: the time per MB of archive, and the resident memory and CPU time it took beyond what
// the process held before, per MB of archive (the memory's target: at most 100).
void measureRefusal(benchmark::State& state, const QString& zip) {
  const double archiveMB = double(QFileInfo(zip).size()) / (1024.0 * 1024.0);
  QTemporaryDir target;
  const QString targetPath = target.path() + QLatin1Char('/');
  double memoryPerMB = 0;
  double cpuPerMB = 0;
  for (auto _ : state) {
    // The peak resident memory starts again from what the process holds now.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
    clear.close();
    const qint64 before = residentKiB("VmRSS:");
    const std::clock_t cpuStart = std::clock();
    const auto start = std::chrono::steady_clock::now();
    const RestoreOutcome outcome = restoreBackupArchive(zip, targetPath, true);
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    cpuPerMB = double(std::clock() - cpuStart) / CLOCKS_PER_SEC / archiveMB;
    // Refused as it arrives, not for its packing: the check of its pages is what is measured.
    if (outcome.result != RestoreNotDataFile || bytesExtractedByLastRestore() != 0)
      state.SkipWithError(("not refused by its pages before writing: " + std::to_string(outcome.result)).c_str());
    state.SetIterationTime(taken.count() / archiveMB);
    memoryPerMB = double(residentKiB("VmHWM:") - before) / 1024.0 / archiveMB;
  }
  state.counters["archive_MB"] = archiveMB;
  state.counters["MB_per_archive_MB"] = memoryPerMB;
  state.counters["cpu_s_per_archive_MB"] = cpuPerMB;
  if (memoryPerMB > 100) state.SkipWithError(("resident memory of " + std::to_string(memoryPerMB) + " MB per MB of archive").c_str());
}

void BM_RefuseTrunkShapedPages(benchmark::State& state) {
  measureRefusal(state, trunkShapedArchive(TrunkLists(state.range(0))));
}
BENCHMARK(BM_RefuseTrunkShapedPages)
    ->Arg(int(TrunkLists::NoFreeList))
    ->Arg(int(TrunkLists::PagesToCome))
    ->Arg(int(TrunkLists::PagesArrived))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// An archive of one data file whose one record is 256 MiB of zeros (64 MiB in a smoke run), written
// by SQLite through the engine's VFS so that every page holds its sum: the pages pack a few
// hundred to one, within what a file with sums may. The restore refuses it at the record's cell,
// before anything is written: where the cell comes first, at once; where rows added after it split
// its page and its cell comes last, after every page of its overflow chain was judged. The time is
// per MB of archive, and the resident memory it took
// beyond what the process held before is said per MB of archive (target: at most 100; a
// legitimate restore of 34 MB holds some 32 MB).
QString longRecordArchive(bool cellLast) {
  const std::string folder = bench::scratchFolder(cellLast ? "lungo_in_fondo" : "lungo");
  const std::string path = folder + "/civa";
  if (VmxCreate(path, 2, 0, 0, 0, "x10$,#,%,$").code() != 0) return QString();
  sqlite3* db = nullptr;
  const sqlite3_int64 length = sqlite3_int64(bench::sized(256, 64)) << 20;
  std::string insert = "INSERT INTO records VALUES('1', zeroblob(" + std::to_string(length) + "), 'x');";
  if (cellLast)
    insert += "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 259) "
              "INSERT INTO records SELECT char(65 + i / 10) || char(48 + i % 10), zeroblob(20), 'x' FROM n;";
  const bool made = sqlite3_open_v2((path + ".ISD").c_str(), &db, SQLITE_OPEN_READWRITE, isam::detail::vfsName()) == SQLITE_OK &&
                    isam::detail::registerEngineSql(db) == SQLITE_OK &&
                    sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close_v2(db);
  if (!made) return QString();
  const QString zip = QString::fromStdString(folder) + QStringLiteral("/lungo.zip");
  if (writeBackupArchive(zip, {QString::fromStdString(path + ".ISD")}) != BackupDone) return QString();
  return zip;
}

void BM_RefuseOneLongRecord(benchmark::State& state) {
  // The benchmark library calls this more than once for one argument: the archive is made once.
  static std::map<int64_t, QString> made;
  auto [archive, first] = made.try_emplace(state.range(0));
  if (first) archive->second = longRecordArchive(state.range(0) != 0);
  const QString& zip = archive->second;
  if (zip.isEmpty()) {
    state.SkipWithError("the archive could not be made");
    return;
  }
  measureRefusal(state, zip);
}
BENCHMARK(BM_RefuseOneLongRecord)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Archives of one company-list file whose rows are each the engine's but, together, not what it
// writes, refused before anything is written (the restore judges each in its tree, and each index
// against its records, as the pages arrive and in a further reading of the rows that run onto
// overflow pages); beside them a control of as many bytes, refused at its first page. The time
// is per MB of archive, and the resident memory beyond what the process held before is said per
// MB of archive (target: at most 100).
//   LongRow: one record of 256 MiB of one letter (4 MiB in a smoke run) whose index value is not
//     its record's: judged as a stream in the further reading.
//   OverlappingRows: ten records of 40 MiB (1 MiB) begun on one page, the last of which has an
//     index value not its record's: put together in one further reading, not one for each 64 MiB.
//   IndexRowOfNoRecord: 2,000 records of 128 KiB (2 KiB), the index keeping the row of one deleted.
//   Control: LongRow's file with its second page's first byte changed.
enum class Crafted { LongRow, OverlappingRows, IndexRowOfNoRecord, Control };

// The engine's record for the layout "x10$,#,%,$": a short first text, two numbers, and a last
// text of `length` times one letter.
std::string longRecord(const std::string& first, size_t length) {
  std::string record{char(1), char(4), char(first.size())};
  record += first;
  record += std::string(8 + 2, '\0');
  for (uint64_t v = length; ; v >>= 7) {
    record += char((v & 0x7f) | (v >= 0x80 ? 0x80 : 0));
    if (v < 0x80) break;
  }
  return record + std::string(length, 'a');
}

QString craftedArchive(Crafted kind) {
  const std::string folder = bench::scratchFolder("fuori_ordine" + std::to_string(int(kind)));
  const std::string path = folder + "/civa";
  if (VmxCreate(path, 2, 0, 0, 0, "x10$,#,%,$").code() != 0) return QString();
  sqlite3* db = nullptr;
  bool made = sqlite3_open_v2((path + ".ISD").c_str(), &db, SQLITE_OPEN_READWRITE, isam::detail::vfsName()) == SQLITE_OK &&
              isam::detail::registerEngineSql(db) == SQLITE_OK &&
              sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* insert = nullptr;
  made = made && sqlite3_prepare_v2(db, "INSERT INTO records VALUES(?, ?, ?)", -1, &insert, nullptr) == SQLITE_OK;
  const auto put = [&](const std::string& key, const std::string& record, const std::string& index) {
    sqlite3_bind_text(insert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob64(insert, 2, record.data(), record.size(), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, index.data(), int(index.size()), SQLITE_TRANSIENT);
    made = made && sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_reset(insert);
  };
  const auto key = [](int i) { return std::string{char('A' + i / 60), char('0' + i % 60)}; };
  switch (kind) {
    case Crafted::LongRow:
    case Crafted::Control: put("1", longRecord("A", size_t(bench::sized(256, 4)) << 20), "Z"); break;
    case Crafted::OverlappingRows:
      for (int i = 0; i < 10; ++i) put(key(i), longRecord("A", size_t(bench::sized(40, 1)) << 20), i == 9 ? "Z" : "A");
      break;
    case Crafted::IndexRowOfNoRecord:
      for (int i = 0; i < bench::sized(2000, 1000); ++i) put(key(i), longRecord("A", size_t(bench::sized(128 << 10, 2 << 10))), "A");
      break;
  }
  sqlite3_finalize(insert);
  made = made && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (kind == Crafted::IndexRowOfNoRecord) {
    // The index left out of the schema while a record goes, so that SQLite keeps its row.
    made = made && sqlite3_exec(db,
                                "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET tbl_name = 'meta', sql = replace(sql, "
                                "'ON records(', 'ON meta(name, value) --') WHERE type = 'index' AND tbl_name = 'records';"
                                "PRAGMA writable_schema = RESET; DELETE FROM records WHERE k = 'A5';"
                                "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET tbl_name = 'records', sql = replace(sql, "
                                "'ON meta(name, value) --', 'ON records(') WHERE type = 'index' AND tbl_name = 'meta' AND "
                                "name <> 'sqlite_autoindex_meta_1'; PRAGMA writable_schema = RESET;",
                                nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  sqlite3_close_v2(db);
  if (!made) return QString();
  if (kind == Crafted::Control) {
    // Its second page's first byte: the page's sum fails as it arrives.
    QFile file(QString::fromStdString(path + ".ISD"));
    const QByteArray header = file.open(QIODevice::ReadWrite) ? file.read(100) : QByteArray();
    const qint64 pageSize = header.size() == 100 ? (quint8(header[16]) << 8 | quint8(header[17])) : 0;
    if (pageSize == 0 || !file.seek(pageSize) || !file.write("\xff", 1)) return QString();
  }
  const QString zip = QString::fromStdString(folder) + QStringLiteral("/fuori.zip");
  if (writeBackupArchive(zip, {QString::fromStdString(path + ".ISD")}) != BackupDone) return QString();
  return zip;
}

void BM_RefuseRowsNotTheEngines(benchmark::State& state) {
  static std::map<int64_t, QString> made; // made once, as above
  auto [archive, first] = made.try_emplace(state.range(0));
  if (first) archive->second = craftedArchive(Crafted(state.range(0)));
  const QString& zip = archive->second;
  if (zip.isEmpty()) {
    state.SkipWithError("the archive could not be made");
    return;
  }
  measureRefusal(state, zip);
}
BENCHMARK(BM_RefuseRowsNotTheEngines)
    ->Arg(int(Crafted::LongRow))
    ->Arg(int(Crafted::OverlappingRows))
    ->Arg(int(Crafted::IndexRowOfNoRecord))
    ->Arg(int(Crafted::Control))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
