#include "journals/journal_fixture.h"

#include "common/data_file_dump.h"
#include "support/data_seeding.h"
#include "support/window_driver.h"
#include "support/expected_text.h"

#include <QFile>
#include <QFileInfo>

namespace zenfo::test {

void JournalTest::SetUp() {
  MasterdataTest::SetUp();
  putSmallChart();
  putAccount("00054", "Ricavi vendite", "cc", "00051", "r");
  putParty("00062", "Rossi Spa", "Ri.Ba. 30/60 gg f.m.");
  setCounter("iv", 41);
  setCounter("dati", 7);
  SalesJournalRecord earlier;
  earlier.DocumentNumber = "00018";
  earlier.RegistrationNumber = "00000001";
  putRecord("iv", " 2", earlier.toRecord());
}

void JournalTest::putParty(const QString& key, const QString& name, const QString& terms, const QString& kind) {
  AccountRecord r;
  r.AccountName = name;
  r.AccountType = kind;
  r.MastroNumber = kind == "f" ? QStringLiteral("00002") : QStringLiteral("00001");
  r.FullAccountCode = r.MastroNumber + key;
  r.PaymentTerms = terms;
  ASSERT_EQ(chartTable().put(key, r, isam::InsertOnly), 0) << key.toStdString();
}

void JournalTest::putRecord(std::string_view prefix, const std::string& key, const isam::Record& values) {
  putValues(prefix, key, values);
}

void JournalTest::reopenInChild() {
  WorkingContext& context = workingContext();
  if (context.openQuietly<CounterRecord>() != 0 || context.openQuietly<AccountRecord>() != 0 ||
      context.openQuietly<VatCodeRecord>() != 0)
    ::_exit(90);
}

void JournalTest::setCounter(const std::string& name, int32_t value) {
  setCounterValue(name, value);
}

JournalEntry JournalTest::invoice() {
  JournalEntry e;
  e.registrationDate = "10/05/2016";
  e.documentNumber = "17";
  e.documentDate = "05/05/2016";
  e.party = "Rossi Spa";
  e.totalText = "177,00";
  e.lines[0] = {"Fitti attivi", "100,00", "22", "22,00"};
  e.lines[1] = {"Ricavi vendite", "50,00", "10", "5,00"};
  return e;
}

std::vector<std::string> JournalTest::books() {
  std::vector<std::string> lines;
  for (const char* file : {"iv", "tt", "sd", "nx"}) {
    lines.push_back(std::string("[") + file + "]");
    for (const std::string& line : dumpDataFile(dataFileName(file))) lines.push_back(line);
  }
  lines.push_back("[pr]");
  for (const char* name : {"iv", "dati", "scaclird"})
    lines.push_back(std::string(name) + " " + std::to_string(counter(name).value_or(-1)));
  return lines;
}

std::vector<std::string> JournalTest::expectedBooks(const QString& name) {
  std::vector<std::string> lines;
  for (const QString& line : expectedLines(__FILE__, name)) lines.push_back(line.toStdString());
  return lines;
}

void JournalTest::type(Form& w, const QString& field, const QString& text) {
  focusControl(w, field);
  if (field != "text1" && field != "text3") w.setText(field, QString());
  typeText(w, field, text);
  leaveField(w, field);
}

void JournalTest::typeLine(Form& w, int line, const QString& account, const QString& taxable, const QString& code) {
  type(w, QStringLiteral("controp(%1)").arg(line), account);
  type(w, QStringLiteral("imponibile(%1)").arg(line), taxable);
  type(w, QStringLiteral("codiva(%1)").arg(line), code);
}

std::vector<std::string> addedLines(const std::vector<std::string>& before, const std::vector<std::string>& now) {
  std::vector<std::string> added;
  for (const std::string& line : now)
    if (std::find(before.begin(), before.end(), line) == before.end()) added.push_back(line);
  return added;
}

} // namespace zenfo::test
