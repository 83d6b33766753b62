// PROGRES: the three counters as stored, the protocol written only after "&Variazione", under
// the counter's lock with its text kept, and the rounding of a typed decimal.
#include "vat_fixture.h"

#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/records/company_records.h"
#include "common/records/table.h"
#include "vat/progressive_counters.h"
#include "vat/register_state.h"
#include "vat/ui/PROGRES.h"
#include "support/data_seeding.h"
#include "support/stored_record.h"

#include <QLineEdit>

#include <sys/wait.h>
#include <unistd.h>

namespace zenfo::test {
namespace {

TEST(ProgressiveCounters, ATypedProtocolIsRoundedHalfToEven) {
  // A tie goes to the even neighbour: 12.5 gives 12 but 13,5 gives 14, while 12.51 is past the tie
  // and gives 13. Point and comma both serve as decimal mark. Empty text counts as 0, whereas a
  // sign or a letter yields no value.
  const std::pair<const char*, std::optional<int32_t>> cases[] = {
      {"120", 120}, {"12.5", 12}, {"13,5", 14}, {"12.51", 13}, {"12,49", 12}, {"", 0}, {"0", 0},
      {"-3", std::nullopt}, {"1a", std::nullopt}, {"+4", std::nullopt},
  };
  for (const auto& [typed, expected] : cases) EXPECT_EQ(typedProtocol(typed), expected) << typed;
}

class ProgressiveCountersTest : public VatTest {
 protected:
  // A derived destructor runs before its base's, so the windows are gone before the base fixture
  // is taken down.
  ~ProgressiveCountersTest() override { closeWindows(); }
  static QPointer<Form> open() { return openWindow("PROGRES", [] { return new PROGRES; }, OpenMode::Child); }
  static void setCounter(std::string_view name, int32_t value, const QString& text) {
    CounterRecord record;
    record.CounterValue = value;
    record.CounterText = text;
    // InsertOrReplace lets a test set the same counter twice. The whole record is written, so the
    // text is replaced along with the number.
    ASSERT_EQ(workingContext().table<CounterRecord>().put(std::string(name), record, isam::InsertOrReplace), 0);
  }
  static CounterRecord stored(std::string_view name) {
    return storedRecord(workingContext().table<CounterRecord>().find(std::string(name)));
  }
};

TEST_F(ProgressiveCountersTest, ShowsTheThreeCountersAsStored) {
  setCounter(PurchaseProtocolCounter, 0, "");
  setCounter(PurchaseRegisterCounter, 0, "");
  setCounter(SalesRegisterCounter, 0, "");
  QPointer<Form> w = open();
  EXPECT_EQ(w->text("nprot(1)"), "0");
  EXPECT_EQ(w->text("ria(1)"), "");
  EXPECT_EQ(w->text("riv(1)"), "");
  EXPECT_TRUE(w->lineEdit("nprot(1)")->isReadOnly());
  EXPECT_EQ(w->lineEdit("nprot(1)")->palette().color(QPalette::Base), QColor(224, 224, 224));
  w->unload();

  // The registers show their text as a month name, "03" as Marzo and "11" as Novembre. Their
  // numbers, 9 and 14, do not appear; the protocol shows its number.
  setCounter(PurchaseProtocolCounter, 57, "");
  setCounter(PurchaseRegisterCounter, 9, "03");
  setCounter(SalesRegisterCounter, 14, "11");
  w = open();
  EXPECT_EQ(w->text("nprot(1)"), "57");
  EXPECT_EQ(w->text("ria(1)"), "Marzo");
  EXPECT_EQ(w->text("riv(1)"), "Novembre");
  EXPECT_TRUE(failures.empty());
}

// Another workstation raises "prot1" while the window is open: "OK" without "&Variazione" leaves
// its number alone.
TEST_F(ProgressiveCountersTest, OkWithoutVariazioneWritesNothing) {
  setCounter(PurchaseProtocolCounter, 40, "");
  QPointer<Form> w = open();
  // A child process plays the other workstation and opens the file for itself. It ends through
  // _exit, so the test framework's own exit work does not run twice. Exit code 1 means the open
  // failed, 2 that the write failed.
  const pid_t child = ::fork();
  if (child == 0) {
    int32_t pr = 0;
    if (datafiles::open(dataFileName("pr"), pr) != 0) ::_exit(1);
    CounterRecord raised;
    raised.CounterValue = 41;
    ::_exit(Table<CounterRecord>("pr", pr).put(std::string(PurchaseProtocolCounter), raised, isam::InsertOrReplace) == 0 ? 0 : 2);
  }
  int status = 0;
  // Waiting here makes sure that 41 is stored before "OK" is clicked in the window opened at 40.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  click(*w, "command2");
  EXPECT_TRUE(isClosed(w));
  EXPECT_EQ(stored(PurchaseProtocolCounter).CounterValue, 41);
}

TEST_F(ProgressiveCountersTest, VariazioneThenOkStoresTheTypedNumberKeepingTheText) {
  setCounter(PurchaseProtocolCounter, 40, "testo");
  QPointer<Form> w = open();
  click(*w, "Command1");
  EXPECT_FALSE(w->control("Command1")->isEnabled());
  EXPECT_FALSE(w->lineEdit("nprot(1)")->isReadOnly());
  EXPECT_EQ(focusedControl(*w), QStringLiteral("command2"));
  // The field takes no sign, no letter and at most five digits.
  w->setText("nprot(1)", QString());
  // The minus and the "a" are dropped, 1, 2, 3, 4 and 5 fill the five places, and 6 and 7 find no
  // room.
  typeText(*w, "nprot(1)", "-1a234567");
  EXPECT_EQ(w->text("nprot(1)"), "12345");
  // 120,5 is a tie, so it is stored as the even 120; rounding half up would give 121.
  w->setText("nprot(1)", "120,5");
  click(*w, "command2");
  EXPECT_TRUE(isClosed(w));
  EXPECT_EQ(stored(PurchaseProtocolCounter).CounterValue, 120);
  // A write replaces the whole record, so the text survives only if the window carries it over.
  EXPECT_EQ(stored(PurchaseProtocolCounter).CounterText, "testo");
  EXPECT_TRUE(failures.empty());
}

} // namespace
} // namespace zenfo::test
