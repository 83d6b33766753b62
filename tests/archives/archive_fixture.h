// The archive windows' tests run over an installation as zenfo-install-data lays it out (the
// companies file AA to ZZ with the model company "Azienda modello" in AA, its year 2016 with the
// predefined chart), the model company chosen as the company choice leaves it: "dataz"
// open, CompanyReadRecord its record, its "pc", "pr" and "ct" open in the shared handles.
#pragma once

#include "archives/company_label.h"
#include "archives/company_slots.h"
#include "archives/file_made_hook.h"
#include "archives/installation_data.h"
#include "archives/installation_seed.h"
#include "common/company_use.h"
#include "common/activity_log.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/data_file_dump.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/installation_settings.h"
#include "support/gui_test.h"
#include "support/data_seeding.h"
#include "support/seeded_installation.h"
#include "support/working_context.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace zenfo::test {

class ArchiveTest : public GuiTest {
 protected:
  ArchiveTest() {
    copySeededInstallation(DataPath, 2016);
    loadDataFilePassword(DataPath);
    useCompany(QStringLiteral("AA"));
    // Marked open on this workstation, as the company choice marks it.
    EXPECT_EQ(markCompanyInUse(DataPath, QStringLiteral("AA")), std::nullopt);
    setActivityLogTimeForTests(QTime(9, 30, 0));
    openInUse<CompanyRecord>();
    workingContext().editCompany() = company(CompanyCode);
    openYearFiles();
    messages.clear();
  }
  ~ArchiveTest() override {
    closeWindows();
    unmarkCompanyInUse();
  }

  static void openYearFiles() {
    openInUse<AccountRecord>();
    openInUse<CounterRecord>();
    openInUse<YearStatusRecord>();
  }

  // ---- The companies file, read and written without touching CompanyReadRecord -------------
  static Table<CompanyRecord> companies() { return workingContext().table<CompanyRecord>(); }
  static CompanyRecord company(const QString& code) {
    const Read<CompanyRecord> read = companies().find(code);
    EXPECT_TRUE(read) << code.toStdString();
    return read.record();
  }
  static void putCompany(const QString& code, const CompanyRecord& record) {
    ASSERT_EQ(companies().put(code, record, isam::InsertOrReplace), 0);
  }
  static CompanyRecord usedCompany(const QString& name) {
    CompanyRecord record;
    record.CompanyName = name;
    record.SlotUsed = 1;
    record.SlotActive = 1;
    return record;
  }
  // The company `code` named `name` as the new-company registration leaves it, its files copied
  // from those the build laid out in `laidOut` under this installation's password: registering
  // makes every file durably, too slow to repeat in every test.
  static void seedCompany(const QString& code, const QString& name, const QString& laidOut) {
    copySeededFiles(DataPath, laidOut);
    putCompany(code, usedCompany(name));
  }
  static CompanyRecord freedCompany() {
    CompanyRecord record;
    record.SlotUsed = 1;
    return record;
  }
  // Rewrites every record of the companies file through `change`, in one transaction.
  template <class F>
  static void changeCompanies(F change) {
    ASSERT_EQ(isam::beginTransaction(workingContext().handleOf<CompanyRecord>()), 0);
    const QStringList codes = installedCompanyCodes();
    for (int i = 0; i < codes.size(); ++i) change(i, codes[i]);
    ASSERT_EQ(isam::commitTransaction(workingContext().handleOf<CompanyRecord>()), 0);
  }

  // ---- Data files ------------------------------------------------------------------------
  static QString fileName(const QString& year, const QString& code, std::string_view prefix) {
    return dataFileNameFor(DataPath, year, code, prefix);
  }
  static std::vector<std::string> dump(const QString& year, const QString& code, std::string_view prefix) {
    return dumpDataFile(fileName(year, code, prefix));
  }
  static bool exists(const QString& year, const QString& code, std::string_view prefix) {
    return datafiles::opens(fileName(year, code, prefix));
  }
  static void put(const QString& year, const QString& code, std::string_view prefix, const std::string& key,
                  const isam::Record& values) {
    putValues(yearFile(year, code, prefix), key, values);
  }
  static void setCounter(const QString& year, const QString& code, const std::string& counter, int32_t value) {
    CounterRecord record;
    record.CounterValue = value;
    putRecord(yearFile(year, code, "pr"), counter, record);
  }
  [[nodiscard]]
  static std::optional<int32_t> counter(const QString& year, const QString& code, const std::string& name) {
    const std::optional<CounterRecord> read = readRecord<CounterRecord>(yearFile(year, code, "pr"), name);
    return read ? std::optional(read->CounterValue) : std::nullopt;
  }
  static void writeFile(const QString& name, const QByteArray& bytes = QByteArrayLiteral("x")) {
    QFile file(DataPath + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  // Every entry of the data directory (hidden work folders included) with a digest of its
  // bytes; the activity log of the company in use, where failures are written, is left out.
  static std::map<std::string, std::string> snapshot() {
    std::map<std::string, std::string> out;
    QDirIterator it(DataPath, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (path == activityLogName()) continue;
      QFile file(path);
      out[path.mid(DataPath.size()).toStdString()] =
          file.open(QIODevice::ReadOnly)
              ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex().left(8).toStdString()
              : std::string("<dir>");
    }
    return out;
  }
  // The names of the data directory's entries that begin with `prefix`, without regard to case.
  static QStringList entriesFrom(const QString& prefix) {
    QStringList out;
    for (const QString& name :
         QDir(DataPath).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
      if (name.startsWith(prefix, Qt::CaseInsensitive)) out << name;
    return out;
  }

  QStringList shownPrompts() const { return messages.prompts(); }

  // The company in use's accounts, counters and year-status files are open and read.
  static void expectYearFilesInUseOpen() {
    EXPECT_TRUE(workingContext().isOpen<AccountRecord>());
    EXPECT_TRUE(workingContext().isOpen<CounterRecord>());
    EXPECT_TRUE(workingContext().isOpen<YearStatusRecord>());
    EXPECT_TRUE(chartTable().find("00001"));
    EXPECT_TRUE(counterTable().find("conto"));
    EXPECT_TRUE(workingContext().table<YearStatusRecord>().find("1"));
  }

  // The disk is full from the moment a bulk job has made `count` files.
  void failDiskAfterFiles(int count) {
    setFileMadeHook([this, count](const QString&) {
      if (++filesMade == count) isam::setDiskFullFault(true);
    });
  }
  int filesMade = 0;

  // Chooses an entry of a list as a click on it does.
  static void choose(Form& w, const QString& combo, const QString& entry) {
    auto* box = w.control<QComboBox>(combo);
    const int index = box->findText(entry);
    ASSERT_GE(index, 0) << entry.toStdString();
    box->setCurrentIndex(index);
    processEvents();
  }
};

} // namespace zenfo::test
