// Booking a year's depreciation and cancelling it: what a year selects, the list, and the flags
// "&Registra" writes in AMMBENE and ANNAMM.
#include "assets/asset_change.h"
#include "assets/ui/year_booking_windows.h"
#include "assets/year_booking.h"
#include "assets_fixture.h"

#include <QListWidget>

namespace zenfo::test {
namespace {

// Checks which rows of an asset's plan a year selects and what happens to their Booked flags. A
// selection is a year, a category, a class and a flag; ListYearRows turns it into lines for the
// list, and markYearRows writes a new flag in the matching rows. AMMBENE books and ANNAMM cancels
// through their windows after asking for confirmation, so the answers must be queued before the
// click. Whole records are compared before and after, so a stray change in another field shows
// too.
class YearBookingTest : public AssetsTest {
 protected:
  Form* openBooking() { return openWindow("AMMBENE", [] { return new AMMBENE; }, OpenMode::Child); }
  Form* openCancel() { return openWindow("ANNAMM", [] { return new ANNAMM; }, OpenMode::Child); }
  static QStringList listed(Form& w) { return listedLines(w.control<QListWidget>("List1")); }
  // A small register: "Auto" with 2018 in two rows, a disposed asset, filters in other cases.
  void smallRegister() {
    AssetRecord a = putAsset("00001", "Auto & rimorchio", "10000", "20");
    a.AssetCategory = "MEZZI";
    a.AssetClass = "A1";
    a.Year[2] = 2017; // the year twice: rows 1 and 2
    AssetRecord b = putAsset("00002", "Banco", "1000", "50", {0});
    b.AssetCategory = "Arredi";
    AssetRecord c = putAsset("00003", "Computer", "3000", "100");
    // The asset's 3000 would otherwise show for 2016; a disposed one is left out of the list.
    c.DisposedFlag = 1;
    c.AssetCategory = "MEZZI";
    AssetRecord d = putAsset("00004", "Drone", "900", "50");
    d.Booked[1] = 2; // a flag that is neither 0 nor 1
    WorkSession session;
    session.useShared<AssetRecord>();
    // putAsset has already stored the records; the edits above sit in local copies until this loop
    // rewrites them.
    for (auto& [key, r] : {std::pair{"00001", a}, {"00002", b}, {"00003", c}, {"00004", d}})
      ASSERT_TRUE(rewriteAsset(key, r, AssetChangeSite));
  }
};

TEST_F(YearBookingTest, SelectionOverASmallRegister) {
  smallRegister();
  struct Case {
    YearSelection selection;
    QStringList lines;
  };
  // A description in 31 columns, the amount in the last 14.
  auto line = [](const QString& description, const QString& amount) {
    // Banco takes 26 blanks to fill 31 columns, and 500,00 takes 8 to fill 14.
    return description + QString(31 - description.size(), u' ') + QString(14 - amount.size(), u' ') + amount;
  };
  // The ampersand is doubled after the padding, so the columns are counted on the text as stored
  // and this line is one character longer.
  const QString car = line("Auto & rimorchio", "2.000,00").replace(u'&', QStringLiteral("&&"));
  const QString bench = line("Banco", "500,00");
  const QString drone = line("Drone", "450,00");
  // Filters ignore capitals but need the whole text: mezzi finds MEZZI, while MEZ and a trailing
  // blank find nothing. Two filters must both hold, so arredi with a1 is empty though each matches
  // an asset. Auto comes twice in 2017 because a line stands for a row, not for an asset.
  const Case cases[] = {
      {{2017, "", "", 0}, {car, car, bench}}, // Drone's 2017 row holds a flag of 2
      {{2016, "", "", 0}, {car, drone}},
      {{2016, "", "", 1}, {bench}},
      {{2030, "", "", 0}, {}},
      {{2017, "mezzi", "", 0}, {car, car}},
      {{2017, "MEZZI ", "", 0}, {}},
      {{2017, "MEZ", "", 0}, {}},
      {{2017, "", "a1", 0}, {car, car}},
      {{2017, "arredi", "a1", 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.selection.year).arg(c.selection.category, c.selection.assetClass).arg(c.selection.flag).toStdString());
    EXPECT_EQ(ListYearRows(c.selection), c.lines);
  }
  // The 32 characters are cut to 30, which keeps a blank before the amount.
  const QString longest = yearRowLine(QString(30, u'x') + "yz", Currency::fromWhole(1234));
  EXPECT_EQ(longest, QString(30, u'x') + "       1.234,00"); // one blank, then 14 columns
}

TEST_F(YearBookingTest, BookingSetsExactlyTheSelectedFlagsAndCancellingGivesThemBack) {
  smallRegister();
  std::map<QString, AssetRecord> before;
  for (const char* key : {"00001", "00002", "00003", "00004"}) before[key] = *storedAsset(key);

  Form* w = openBooking();
  EXPECT_EQ(w->text("text1"), "2016");
  w->setText("text1", "2017");
  click(*w, "command3");
  EXPECT_EQ(listed(*w).size(), 3);
  messages.answerNext(6);
  // A closed form may be deleted, and a QPointer then turns null instead of dangling.
  QPointer<Form> booking = w;
  click(*w, "command2");
  EXPECT_EQ(messages.prompts(),
            QStringList{"Viene effettuato l'ammortamento dei beni per l'anno indicato. Confermare l'operazione?"});
  EXPECT_TRUE(isClosed(booking));

  // The expected record is a full copy with just the flags changed; one run books both 2017 rows
  // of Auto.
  AssetRecord expected = before["00001"];
  expected.Booked[1] = expected.Booked[2] = 1;
  EXPECT_EQ(*storedAsset("00001"), expected);
  expected = before["00002"];
  expected.Booked[1] = 1;
  EXPECT_EQ(*storedAsset("00002"), expected);
  EXPECT_EQ(*storedAsset("00003"), before["00003"]);
  EXPECT_EQ(*storedAsset("00004"), before["00004"]);

  // Twice: nothing left to change.
  const std::map<QString, AssetRecord> booked = {{"00001", *storedAsset("00001")}, {"00002", *storedAsset("00002")}};
  // The rows now hold 1 and the selection asks for 0, so the call is done without finding a row to
  // change.
  ASSERT_TRUE(markYearRows({2017, "", "", 0}, 1).done());
  EXPECT_EQ(*storedAsset("00001"), booked.at("00001"));

  // Cancelling: two questions, then the records as they were (Banco's row 0 booked before).
  Form* c = openCancel();
  c->setText("text1", "2017");
  messages.clear();
  messages.answerNext(6);
  messages.answerNext(6);
  click(*c, "command2");
  EXPECT_EQ(messages.shown().size(), 2u);
  EXPECT_EQ(messages.shown()[1], (ShownMessage{"Riconfermare l'operazione?", 292, "Attenzione"}));
  // Drone's flag of 2 comes through as 2: neither booking nor cancelling takes it up.
  for (const char* key : {"00001", "00002", "00003", "00004"}) EXPECT_EQ(*storedAsset(key), before[key]) << key;
}

TEST_F(YearBookingTest, NoOrAnEmptyOrOutOfRangeYearWritesNothing) {
  smallRegister();
  const AssetRecord before = *storedAsset("00001");
  Form* c = openCancel();
  ASSERT_TRUE(markYearRows({2017, "", "", 0}, 1).done());
  const AssetRecord booked = *storedAsset("00001");
  c->setText("text1", "2017");
  messages.answerNext(6); // "NO" to the second question
  click(*c, "command2");
  EXPECT_EQ(*storedAsset("00001"), booked);
  EXPECT_FALSE(c->isClosed());

  Form* w = openBooking();
  struct Case {
    const char* year;
    bool beep;
  } cases[] = {{"", false}, {"1939", true}, {"2101", true}};
  for (const Case& k : cases) {
    messages.clear();
    w->setText("text1", k.year);
    click(*w, "command2");
    click(*w, "command3");
    EXPECT_TRUE(messages.shown().empty()) << k.year;
    EXPECT_EQ(messages.beeps(), k.beep ? 2 : 0) << k.year;
    EXPECT_TRUE(listed(*w).isEmpty());
    if (k.beep) {
      EXPECT_EQ(focusedControl(*w), "text1");
    }
  }
  // Both ends of the range are accepted: 1939 fails and 1940 passes, 2100 passes and 2101 fails.
  for (const char* year : {"1940", "2100"}) EXPECT_TRUE(checkSelectionYear(year).year.has_value()) << year;
  EXPECT_NE(*storedAsset("00001"), before);
}

TEST_F(YearBookingTest, AChangeSavedElsewhereMeanwhileIsKept) {
  putAsset("00001", "Tornio", "10000", "20");
  putAsset("00002", "Fresa", "1000", "20");
  // Between the walk's read and the rewrite another workstation saves a change: a note on one
  // asset, its plan moved a year on for the other.
  ASSERT_TRUE(markYearRows({2017, "", "", 0}, 1, [](const QString& key) {
                // The callback runs for an asset after it is read and before it is rewritten. The
                // rewrite therefore has to work on the record as it is then stored, testing the
                // year again, or the note would be lost and a 2018 row booked.
                EXPECT_TRUE(changedElsewhere(key, [&](AssetRecord& r) {
                  if (key == "00001") {
                    r.AssetNote = "cambiata altrove";
                  } else {
                    r.Year[1] = 2018;
                  }
                }));
              }).done());
  const AssetRecord tornio = *storedAsset("00001");
  EXPECT_EQ(tornio.AssetNote, "cambiata altrove");
  EXPECT_EQ(tornio.Booked[1], 1);
  // The other's 2017 row is 2018 now: nothing of 2017 is left there to book.
  const AssetRecord fresa = *storedAsset("00002");
  EXPECT_EQ(fresa.Year[1], 2018);
  EXPECT_EQ(fresa.Booked, decltype(fresa.Booked){});
}

TEST_F(YearBookingTest, AFailedRewriteEndsTheWalkAndKeepsTheWindowOpen) {
  putAsset("00001", "Auto", "1000", "50");
  putAsset("00002", "Banco", "1000", "50");
  putAsset("00003", "Cassa", "1000", "50");
  QStringList visited;
  const Outcome outcome = markYearRows({2016, "", "", 0}, 1, [&](const QString& key) {
    visited << key;
    // The fault is set while the second asset is in hand, so its write is the first to fail. The
    // walk stops before the third, and the first keeps its flag.
    if (key == "00002") isam::setDiskFullFault(true);
  });
  isam::setDiskFullFault(false);
  EXPECT_TRUE(outcome.failed());
  EXPECT_EQ(visited, (QStringList{"00001", "00002"}));
  EXPECT_EQ(storedAsset("00001")->Booked[0], 1);
  EXPECT_EQ(storedAsset("00002")->Booked[0], 0);
  EXPECT_EQ(storedAsset("00003")->Booked[0], 0);
  EXPECT_EQ(messages.shown().back().title, "Errore durante operazione sugli archivi");

  // In the window the failure leaves it open for another "&Registra".
  Form* w = openBooking();
  w->setText("text1", "2016");
  messages.answerNext(6);
  isam::setDiskFullFault(true);
  click(*w, "command2");
  isam::setDiskFullFault(false);
  EXPECT_FALSE(w->isClosed());
  // The question is asked again on the second click, so it needs its own answer. The first asset
  // is already booked and no longer selected; the walk picks up the other two.
  messages.answerNext(6);
  click(*w, "command2");
  EXPECT_EQ(storedAsset("00003")->Booked[0], 1);
}

} // namespace
} // namespace zenfo::test
