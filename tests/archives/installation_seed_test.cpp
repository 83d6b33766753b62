// The installation as zenfo-install-data lays it out, read back through the keyed-file engine.

#include "archives/installation_data.h"
#include "archives/installation_seed.h"
#include "common/file_set.h"
#include "common/installation_settings.h"
#include "common/records/bank_records.h"
#include "common/records/new_company_files.h"
#include "support/data_seeding.h"
#include "support/seeded_installation.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

namespace zenfo {
namespace {

// Checks the files an installation consists of, and what a later seeding does to a folder that
// already holds some. The tables are loaded once for the whole suite, while each test gets a
// temporary folder of its own. Tests of the contents start from a copied, ready-made installation
// and read its records back as typed values; tests of the seeding rules call seedInstallation()
// themselves and look up the outcome reported for each item. Where files must stay untouched, the
// state taken before the run is compared with the state after it, so it has to be captured first.
constexpr int kYear = 2025;

QString seedInstallDataFolder() {
  return QStringLiteral(ZENFO_INSTALL_DATA_DIR);
}

// Turns each raw row into a T through its fromRecord(), keeping the keys and the order of the
// rows. A row that does not convert is reported as a failure but still added, so the counts
// checked by the callers stay those of the file.
template <typename T>
std::vector<std::pair<std::string, T>> readTyped(const QString& name) {
  std::vector<std::pair<std::string, T>> out;
  for (const auto& [key, values] : test::readValueRows(name)) {
    T record;
    EXPECT_TRUE(T::fromRecord(values, record)) << name.toStdString() << " " << key;
    out.emplace_back(key, record);
  }
  return out;
}

// What "isamdump" prints for a file: the tool support uses to look at an installation.
QString isamdump(const QString& name) {
  QProcess p;
  p.start(QStringLiteral(ZENFO_ISAMDUMP), {name});
  p.waitForFinished(60000);
  EXPECT_EQ(p.exitCode(), 0) << name.toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

struct FileState {
  QByteArray hash;
  qint64 size = 0;
  QDateTime modified;
  QString dump; // the engine's view, for a readable difference
  // Compares every member, the modification time included, so a file rewritten with the very same
  // bytes still counts as changed.
  bool operator==(const FileState&) const = default;
};

// Every file of the folder with its bytes, size and time, and the dump of every data file.
std::map<QString, FileState> snapshot(const QString& folder) {
  // Keyed by bare file name, which is unique because the iterator does not descend into
  // subfolders.
  std::map<QString, FileState> out;
  QDirIterator it(folder, QDir::Files);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    FileState s{QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256), f.size(),
                QFileInfo(path).lastModified(), {}};
    // The dump tool takes the name without its extension, so the four characters of ".ISD" are cut
    // off. Other files are compared by hash, size and time alone.
    if (path.endsWith(".ISD"))
      s.dump = isamdump(path.chopped(4));
    out[QFileInfo(path).fileName()] = s;
  }
  return out;
}

class Installation : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    QString error;
    ASSERT_TRUE(loadInstallationData(seedInstallDataFolder(), data_, error)) << error.toStdString();
  }

  // Ends with a slash because file names are appended to it directly.
  QString path() const { return dir_.path() + "/"; }
  // An empty year and company give the name of a file shared by the whole installation, as opposed
  // to one of a company's year.
  QString global(std::string_view prefix) const { return dataFileNameFor(path(), {}, {}, prefix); }
  QString model(std::string_view prefix) const {
    return dataFileNameFor(path(), QString::number(kYear), data_.modelCompanyCode, prefix);
  }
  SeedReport seed(int year = kYear) const { return seedInstallation(dir_.path(), data_, year); }
  // A first installation into an empty folder: the one the build laid out with zenfo-install-data
  // from the same tables, copied. Seeding writes every file durably and takes seconds.
  void seedFresh() const { test::copySeededInstallation(dir_.path(), kYear); }
  // A data file made before the installation, as the program would make it, with one record.
  static void makeFile(const QString& name, std::string_view prefix, const std::string& key, const isam::Record& values) {
    test::createFileWithRecords({name, prefix}, {{key, values}});
  }
  // An item missing from the report is a failure in itself. The Failed returned then also breaks
  // the caller's comparison, as no test here expects that outcome.
  static SeedStep::Outcome outcomeOf(const SeedReport& report, const QString& item) {
    for (const SeedStep& s : report.steps)
      if (s.item == item)
        return s.outcome;
    ADD_FAILURE() << "no step for " << item.toStdString();
    return SeedStep::Failed;
  }

  // Filled once by SetUpTestSuite() and shared by the tests, which must only read it.
  static inline InstallationData data_;
  QTemporaryDir dir_;
};

TEST_F(Installation, CompaniesFileHasTheModelCompanyAndFreeRecordsBeyondTheHundredth) {
  // A fatal assertion inside a helper returns only from that helper; the wrapper makes it end the
  // test as well.
  ASSERT_NO_FATAL_FAILURE(seedFresh());
  const auto companies = readTyped<CompanyRecord>(global("dataz"));
  ASSERT_GT(companies.size(), 100u);
  ASSERT_EQ(companies.front().first, "AA");
  EXPECT_EQ(companies.back().first, "ZZ");
  int used = 0;
  for (const auto& [code, c] : companies) {
    ASSERT_EQ(code.size(), 2u);
    if (QString::fromStdString(code) == data_.modelCompanyCode) {
      EXPECT_EQ(c.CompanyName, "Azienda modello");
      EXPECT_EQ(c.SlotUsed, 1);
      EXPECT_EQ(c.SlotActive, 1);
      EXPECT_TRUE(c.CompanyPassword.isEmpty());
      ++used;
    } else {
      // Never used: the new-company window's first pass takes these in code order.
      EXPECT_TRUE(c.CompanyName.isEmpty()) << code;
      EXPECT_EQ(c.SlotUsed, 0) << code;
    }
  }
  // Also proves that the model company's code is present, since a missing one would leave the
  // count at zero.
  EXPECT_EQ(used, 1);
  // With the model company among the first hundred records, 98 new companies find a free one
  // before the window's rule refuses the hundredth.
  int firstPassCount = 0;
  // Counts up to and including the first free record. With AA taken and the next record free the
  // result is 2; with none free it would be the size of the file, above 100, and the check would
  // fail.
  for (const auto& [code, c] : companies) {
    ++firstPassCount;
    if (c.CompanyName.isEmpty() && c.SlotUsed == 0)
      break;
  }
  EXPECT_LT(firstPassCount, 100);
}

TEST_F(Installation, VatCodesParametersTermsAndNotes) {
  ASSERT_NO_FATAL_FAILURE(seedFresh());

  const auto vat = readTyped<VatCodeRecord>(global("civa"));
  ASSERT_EQ(vat.size(), 25u);
  QSet<QString> codes;
  QSet<double> rates;
  int nonDeductible = 0;
  for (int row = 0; row < 25; ++row) {
    const auto& [key, v] = vat[size_t(row)];
    EXPECT_EQ(key, vatCodeRowKey(row));
    // A row may have no code. It still has its key, but is left out here so that several blank
    // rows are not taken for duplicates.
    if (v.VatCode.isEmpty())
      continue;
    // Compared in upper case, so 22i and 22I count as the same code.
    EXPECT_FALSE(codes.contains(v.VatCode.toUpper())) << key;
    codes.insert(v.VatCode.toUpper());
    rates.insert(v.VatRate);
    nonDeductible += v.NonDeductiblePercent == 100;
    EXPECT_TRUE(v.NonDeductiblePercent == 0 || v.NonDeductiblePercent == 100) << key;
    // The VAT registers print a code without tax by its description in a 15-character column.
    if (v.VatRate == 0) {
      EXPECT_LE(v.VatDescription.size(), 15) << key;
    }
  }
  for (double r : {22.0, 10.0, 5.0, 4.0, 0.0})
    EXPECT_TRUE(rates.contains(r)) << r;
  EXPECT_GT(nonDeductible, 0);
  // The entry windows find a typed code through the code index.
  {
    int32_t h = 0;
    test::openFileInto({global("civa"), "civa"}, h);
    const Read<VatCodeRecord> code = Table<VatCodeRecord>("civa", h).find(Table<VatCodeRecord>::on<&VatCodeRecord::VatCode>, "22");
    EXPECT_EQ(datafiles::close(h), 0);
    EXPECT_TRUE(code);
    // Key 0 is the first row, so the index lookup must lead to the record that holds code 22
    // there.
    EXPECT_EQ(code.key, "0");
  }

  const auto params = readTyped<ParamRecord>(global("param"));
  ASSERT_EQ(params.size(), 1u);
  EXPECT_EQ(params[0].first, "1");
  const ParamRecord& p = params[0].second;
  // Must stay 0: the table's own note says it is 0 until the program has written its initial
  // values, and the loader refuses a table that sets it to 1.
  EXPECT_EQ(p.ParamsInitialized, 0);
  EXPECT_EQ(p.ShowToolbar, 1);
  EXPECT_EQ(p.ShowBackgroundPicture, 1);
  EXPECT_EQ(p.ThemeIndex, 1);
  EXPECT_EQ(p.PrintFontParam, "Courier New");
  EXPECT_EQ(p.PrintFontSizeParam, 10);
  EXPECT_EQ(p.LinesPerPageParam, 65);
  EXPECT_EQ(p.BackupReminderDays, 1);
  EXPECT_EQ(p.PreviewZoom, "100");
  // The table writes this amount with a decimal comma, 25,82.
  EXPECT_EQ(p.MinimumVatDebit, 25.82);
  EXPECT_EQ(p.BackgroundColor, 0xABABAB);
  EXPECT_EQ(p.SpareNumbers, (std::array<double, 12>{}));

  const auto terms = readTyped<PaymentTermsRecord>(global("cpag"));
  ASSERT_FALSE(terms.empty());
  // Keys are numbered from 1 without gaps, so the record at index 0 must have the key of number 1.
  for (size_t i = 0; i < terms.size(); ++i)
    EXPECT_EQ(terms[i].first, paymentTermsKey(int(i) + 1));
  int32_t h = 0;
  test::openFileInto({global("cpag"), "cpag"}, h);
  const Read<PaymentTermsRecord> found =
      Table<PaymentTermsRecord>("cpag", h).find(Table<PaymentTermsRecord>::on<&PaymentTermsRecord::TermsDescription>,
                                                std::string(DefaultPaymentTerms));
  // Closed before the assertion below, which would otherwise leave the file open when it ends the
  // test.
  EXPECT_EQ(datafiles::close(h), 0);
  ASSERT_TRUE(found);
  const PaymentTermsRecord& standard = found.record();
  EXPECT_EQ(standard.PaymentKind, "rd");
  EXPECT_EQ(standard.InstalmentCount, 0);
  EXPECT_EQ(standard.MonthsToFirstDue, 0);

  const auto notes = readTyped<NotesParamRecord>(global("parnot"));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].first, "1");
  for (int i = 1; i <= 5; ++i)
    EXPECT_FALSE(notes[0].second.NotebookTabLabel[size_t(i)].isEmpty()) << i;
  for (int i = 1; i <= 8; ++i)
    EXPECT_FALSE(notes[0].second.NotecardTabLabel[size_t(i)].isEmpty()) << i;
  // Labels are numbered from 1, five for the notebook and eight for the notecards; slot 0 is not
  // used and stays empty.
  EXPECT_TRUE(notes[0].second.NotebookTabLabel[0].isEmpty());

  for (const char* empty : {"gg", "nn"}) {
    // Opening is checked apart from emptiness: the file has to exist as a data file, not merely
    // yield no rows.
    EXPECT_TRUE(datafiles::opens(global(empty))) << empty;
    EXPECT_TRUE(test::readValueRows(global(empty)).empty()) << empty;
  }
  // Single-user: the folder is the data directory and there is no "rr".
  EXPECT_FALSE(QFileInfo::exists(path() + "rr"));
}

TEST_F(Installation, ModelCompanyYearWithThePredefinedChart) {
  ASSERT_NO_FATAL_FAILURE(seedFresh());
  for (const FileSetEntry& entry : newCompanyFileSet()) {
    EXPECT_TRUE(datafiles::opens(model(entry.file->prefix))) << entry.file->prefix;
  }

  const auto chart = readTyped<AccountRecord>(model("pc"));
  ASSERT_EQ(chart.size(), 49u);
  std::map<std::string, AccountRecord> byKey(chart.begin(), chart.end());
  QSet<QString> names;
  int costGroups = 0, revenueGroups = 0;
  for (int n = 1; n <= 49; ++n) {
    const std::string key = QStringLiteral("%1").arg(n, 5, 10, QChar('0')).toStdString();
    // Checked before the lookup because operator[] would quietly insert a blank account under a
    // missing key.
    ASSERT_TRUE(byKey.contains(key)) << key;
    const AccountRecord& a = byKey[key];
    EXPECT_FALSE(names.contains(a.AccountName.toUpper())) << key;
    names.insert(a.AccountName.toUpper());
    EXPECT_LE(a.AccountName.size(), 30) << key;
    if (a.AccountType == "m") {
      EXPECT_EQ(a.MastroNumber.toStdString(), key);
      // A group's full code is its key followed by five zeros: group 00001 gives 0000100000.
      EXPECT_EQ(a.FullAccountCode.toStdString(), key + "00000");
      EXPECT_TRUE(a.AccountSide == "c" || a.AccountSide == "r") << key;
      (a.AccountSide == "c" ? costGroups : revenueGroups)++;
    } else {
      ASSERT_EQ(a.AccountType, "cc") << key;
      // If the group did not exist, operator[] would insert a blank record whose type is not "m",
      // so the next check would fail. The insertion leaves the reference to the account valid, as
      // std::map does not move its elements.
      const AccountRecord& group = byKey[a.MastroNumber.toStdString()];
      EXPECT_EQ(group.AccountType, "m") << key;
      // The chart's table leaves an account's side blank, and the loader refuses one given there;
      // the seeded account takes its group's.
      EXPECT_EQ(a.AccountSide, group.AccountSide) << key;
      // The group's number comes first, then the account's own: account 5 under group 3 gives
      // 0000300005.
      EXPECT_EQ(a.FullAccountCode.toStdString(), a.MastroNumber.toStdString() + key);
    }
  }
  EXPECT_EQ(byKey[std::string(CustomersMastroKey)].AccountType, "m");
  EXPECT_EQ(byKey[std::string(SuppliersMastroKey)].AccountType, "m");
  EXPECT_GT(costGroups, 2);
  EXPECT_GT(revenueGroups, 1);

  const auto counters = readTyped<CounterRecord>(model("pr"));
  EXPECT_EQ(counters.size(), 62u);
  const auto conto = std::ranges::find_if(counters, [](const auto& c) { return c.first == "conto"; });
  ASSERT_NE(conto, counters.end());
  // One past the last predefined account, 00049, so numbering that goes on from here cannot reuse
  // a key of the chart. Adding accounts to the table moves this value too.
  EXPECT_EQ(conto->second.CounterValue, 50);

  const auto cash = readTyped<BankAccountRecord>(model("cc"));
  ASSERT_EQ(cash.size(), 1u);
  EXPECT_EQ(cash[0].first, CashAccountKey);
}

TEST_F(Installation, PasswordSettingIsWrittenAndReadBack) {
  ASSERT_NO_FATAL_FAILURE(seedFresh());
  // The password is held outside the fixture, so it is set here first; one left by earlier code
  // could otherwise satisfy the check without anything being loaded.
  setDataFilePassword("");
  ASSERT_TRUE(loadDataFilePassword(dir_.path()));
  EXPECT_TRUE(isDataFilePasswordText(QString::fromStdString(dataFilePassword())));
}

TEST_F(Installation, SecondRunAndALaterYearChangeNoFile) {
  ASSERT_NO_FATAL_FAILURE(seedFresh());
  const auto before = snapshot(dir_.path());
  // Two nearly empty snapshots would also compare equal, so the folder must first be shown to hold
  // more than 66 files.
  ASSERT_GT(before.size(), 3u * 22);

  // The second run is the built program, as scripts/install runs it.
  QProcess tool;
  tool.start(QStringLiteral(ZENFO_INSTALL_DATA_TOOL),
             {"--year", QString::number(kYear), "--data", seedInstallDataFolder(), dir_.path()});
  ASSERT_TRUE(tool.waitForFinished(120000));
  EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  EXPECT_EQ(snapshot(dir_.path()), before);

  // A year later the model company does not get a second year.
  const SeedReport later = seed(kYear + 1);
  EXPECT_FALSE(later.failed());
  // The step is reported as skipped, not failed: a later year is an accepted request that adds
  // nothing.
  EXPECT_EQ(outcomeOf(later, QStringLiteral("azienda modello AA anno %1").arg(kYear + 1)), SeedStep::Skipped);
  EXPECT_EQ(snapshot(dir_.path()), before);
}

TEST_F(Installation, ExistingFilesAreLeftAndTheRestIsWritten) {
  // A VAT table and a model-company chart of somebody's own, made before the installation.
  VatCodeRecord own;
  own.VatCode = "99";
  own.VatRate = 99;
  // Both files must exist before seed() runs, as it decides file by file what to keep and what to
  // create.
  makeFile(global("civa"), "civa", "0", own.toRecord());
  AccountRecord account;
  account.AccountName = "Conto mio";
  makeFile(model("pc"), "pc", "00001", account.toRecord());
  // Only these two files are compared by dump, because the rest of the folder is meant to change.
  const QString civaBefore = isamdump(global("civa"));
  const QString pcBefore = isamdump(model("pc"));

  const SeedReport report = seed();
  EXPECT_FALSE(report.failed());
  EXPECT_EQ(outcomeOf(report, "civa"), SeedStep::Kept);
  EXPECT_EQ(outcomeOf(report, QStringLiteral("%1AApc").arg(kYear)), SeedStep::Kept);
  EXPECT_EQ(outcomeOf(report, "cpag"), SeedStep::Created);
  // Keeping the company's chart does not stop its other files from being made: this one is created
  // beside it, with the same 62 counters as in a fresh installation.
  EXPECT_EQ(outcomeOf(report, QStringLiteral("%1AApr").arg(kYear)), SeedStep::Created);
  EXPECT_EQ(isamdump(global("civa")), civaBefore);
  EXPECT_EQ(isamdump(model("pc")), pcBefore);
  EXPECT_EQ(test::readValueRows(model("pr")).size(), 62u);
}

TEST_F(Installation, ACompaniesFileOfAnotherInstallationGetsNoModelCompany) {
  CompanyRecord rossi;
  rossi.CompanyName = "Rossi Mario";
  rossi.SlotUsed = rossi.SlotActive = 1;
  // The code AA is the model company's own, here already taken by somebody else, so seeding the
  // model year would put its files under that company.
  makeFile(global("dataz"), "dataz", "AA", rossi.toRecord());

  const SeedReport report = seed();
  EXPECT_FALSE(report.failed());
  EXPECT_EQ(outcomeOf(report, "dataz"), SeedStep::Kept);
  EXPECT_EQ(outcomeOf(report, QStringLiteral("azienda modello AA anno %1").arg(kYear)), SeedStep::Skipped);
  // Looks for names that start with the year's 2 or with the company code; QDir matches name
  // filters without regard to case, so "aa*" finds AA too.
  const QStringList left = QDir(dir_.path()).entryList({"2*", "aa*"}, QDir::Files);
  EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

TEST_F(Installation, AYearTheCompanyChoiceDoesNotOfferIsRefused) {
  // One year below the accepted span and one above it.
  for (int year : {1989, 2051}) {
    const SeedReport report = seed(year);
    EXPECT_TRUE(report.failed()) << year;
  }
  // Checked after both attempts, so a file written by either would show: the year has to be
  // refused before anything is created.
  EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
} // namespace zenfo
