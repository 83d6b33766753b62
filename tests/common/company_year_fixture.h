// A temporary data directory holding company AB's 2016 files as a new company gets them, the
// working context pointing at it, "pr" open in the working context, and every message box and beep
// recorded. The working context is put back and every shared handle the test left open closed
// when it ends.
#pragma once

#include "common/activity_log.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "data_file_dump.h"
#include "support/archive_failures.h"
#include "support/data_seeding.h"
#include "support/message_script.h"
#include "support/working_context.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zenfo::test {

class CompanyYearTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    useDataPath(dir.path() + u'/');
    useCompanyYear(QStringLiteral("AB"), QStringLiteral("2016"));
    workingContext().editCompany().CompanyName = QStringLiteral("ROSSI SRL");
    TodayText = QStringLiteral("20/01/2016");
    IsamStatus = isam::Ok;
    setActivityLogTimeForTests(QTime(9, 30, 5));
    seedNewCompanyYear();
    openInUse<CounterRecord>();
  }

  static std::string name(std::string_view prefix) { return dataFileName(prefix).toStdString(); }

  // Every record of a file in key order, as "key|field|field...".
  static std::vector<std::string> dump(std::string_view prefix) { return dumpDataFile(dataFileName(prefix)); }

  static bool exists(std::string_view prefix) { return datafiles::opens(dataFileName(prefix)); }

  static void put(std::string_view prefix, const std::string& key, const isam::Record& values) {
    putValues(prefix, key, values);
  }

  [[nodiscard]] static std::optional<CounterRecord> counter(const std::string& counterName) {
    return readRecord<CounterRecord>("pr", counterName);
  }

  static void setCounter(const std::string& counterName, int32_t value, const QString& text = {}) {
    CounterRecord c;
    c.CounterValue = value;
    c.CounterText = text;
    putRecord("pr", counterName, c);
  }

  // Runs `work` in `processes` workstations at once, each a child process that opens "pr" and
  // "pc" for itself; the test's own handles on them are closed first. Each one must end well.
  static void runAsWorkstations(int processes, const std::function<bool()>& work) {
    EXPECT_EQ(workingContext().closeQuietly<CounterRecord>(), 0);
    EXPECT_EQ(workingContext().closeQuietly<AccountRecord>(), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < processes; ++i) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        if (workingContext().openQuietly<CounterRecord>() != 0) ::_exit(2);
        if (workingContext().openQuietly<AccountRecord>() != 0) ::_exit(2);
        ::_exit(work() ? 0 : 3);
      }
      children.push_back(child);
    }
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
  }

  // The distinct keys of a dump's lines.
  static std::set<std::string> keysOf(const std::vector<std::string>& lines) {
    std::set<std::string> keys;
    for (const std::string& line : lines) keys.insert(line.substr(0, line.find('|')));
    return keys;
  }

  static void removeCounter(const std::string& counterName) {
    deleteRecord("pr", counterName);
  }

  QStringList diskFiles() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

  static QByteArray logBytes() {
    QFile log(activityLogName());
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
  }

  // The entry texts of the activity log (the third line of each four-line entry).
  static QStringList logEntries() {
    const QStringList lines = QString::fromUtf8(logBytes()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QStringList entries;
    for (qsizetype i = 2; i < lines.size(); i += 4) entries << lines[i];
    return entries;
  }

  static ShownMessage errorBox(const QString& status, const QString& operation, const QString& archive,
                               const QString& position) {
    return failureBox(status, operation, archive, position);
  }

  QTemporaryDir dir;
  // After the folder, so the files the test left open are closed before it goes.
  WorkingContextGuard context;
  MessageScript messages;
};

} // namespace zenfo::test
