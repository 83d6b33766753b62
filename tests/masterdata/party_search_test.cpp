// TROVA and its wildcard rule: the six fields of the parties of one kind matched whole against
// the pattern, one line per party, and the card of the line double-clicked.
#include "common/globals.h"
#include "masterdata/accounts_file.h"
#include "masterdata/party_search.h"
#include "party_fixture.h"
#include "support/window_driver.h"
#include "support/data_seeding.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>

namespace zenfo::test {
namespace {

// The result has three values: true, false, and nullopt for a pattern whose bracket is not closed.
// "[A" gives nullopt even against an empty text, so a malformed pattern is not mistaken for one
// that merely fails to match. The hash stands for a digit alone: "VIA ##" takes "VIA 12", while
// "R#SSI" refuses "ROSSI".
TEST(PartyWildcardTest, TheWholeTextMatchesTheWholePattern) {
  struct Case {
    const char* text;
    const char* pattern;
    std::optional<bool> match;
  } cases[] = {
      {"ROSSI", "ROSSI", true},          {"ROSSI MARIO", "ROSSI", false},   {"MARIO ROSSI SRL", "*ROSSI*", true},
      {"ROSSI", "*ROSSI*", true},        {"ROSSI", "R?SSI", true},          {"ROSSI", "R#SSI", false},
      {"VIA 12", "VIA ##", true},        {"BIANCHI", "[A-C]*", true},       {"ROSSI", "[A-C]*", false},
      {"ROSSI", "[!A-C]*", true},        {"", "*", true},                   {"", "?", false},
      {"A*B", "A[*]B", true},            {"ROSSI", "[ROSSI", std::nullopt}, {"", "[A", std::nullopt},
      {"ROSSI", "**I", true},            {"ROSSI", "*S*S*", true},          {"ROSSI", "*X*", false},
  };
  // Optionals are compared as a whole, so a case that expects nullopt fails on a plain false.
  for (const Case& c : cases) EXPECT_EQ(matchesWildcard(c.text, c.pattern), c.match) << c.text << " ~ " << c.pattern;
}

class PartySearchTest : public PartyTest {
 protected:
  // The operator's double click lands on the line itself.
  static void doubleClickRow(QListWidget* list, int row) {
    // The item's rectangle is in viewport coordinates, so the global point is mapped from the
    // viewport and the events are sent there, not to the list itself.
    const QPointF at = list->visualItemRect(list->item(row)).center();
    const QPointF global = list->viewport()->mapToGlobal(at);
    // Qt delivers a double click as press, release, double click, release: the second press is
    // replaced by the double-click event.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
      // The left button causes all four events, but on a release it is no longer held, so the set
      // of held buttons is empty there.
      QMouseEvent event(type, at, global, Qt::LeftButton,
                        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(list->viewport(), &event);
    }
    processEvents();
  }
  void SetUp() override {
    // The base fixture is set up before any account is written.
    PartyTest::SetUp();
    putSmallChart();  // customer "Bianchi Srl" 60, supplier "Verdi Spa" 61
    putParty("00062", "Rossi Mario", "c", "Via Roma 1", "Milano", "01234567897");
    // "Rossi" stands in both the name and the address, so "*rossi*" matches this customer twice
    // and the result must still hold it once.
    putParty("00063", "Ferramenta Rossi", "c", "Via Rossi 2", "Roma", "01234567000");
    putParty("00064", "Rossi & Figli", "f", "Corso Italia", "Torino", "");
    // The agent gets the customers' group from putParty, so only its account type tells it from a
    // customer.
    putParty("00065", "Rossini", "ag", "", "", "");
  }
  static void putParty(const QString& key, const QString& name, const QString& kind, const QString& address,
                       const QString& city, const QString& vat) {
    AccountRecord r;
    r.AccountName = name;
    r.AccountType = kind;
    r.Address = address;
    r.City = city;
    r.VatNumber = vat;
    r.MastroNumber = kind == "f" ? "00002" : "00001";
    // The full code is the group followed by the key: "00001" and "00062" give "0000100062".
    r.FullAccountCode = r.MastroNumber + key;
    // A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_EQ(chartTable().put(key.toStdString(), r, isam::InsertOnly), 0);
  }
  // Sorted here, so tests using this check which parties are found and not their order.
  static QStringList names(const std::vector<FoundParty>& found) {
    QStringList list;
    for (const FoundParty& f : found) list << f.name;
    list.sort();
    return list;
  }
};

TEST_F(PartySearchTest, PatternsFindThePartiesOfOneKindOnceEach) {
  EXPECT_EQ(names(searchParties("*rossi*", PartyKind::Customer)), (QStringList{"Ferramenta Rossi", "Rossi Mario"}));
  EXPECT_EQ(names(searchParties("*rossi*", PartyKind::Supplier)), QStringList{"Rossi & Figli"});
  // Without asterisks the pattern must equal a whole field, and no customer has a field that is
  // just "rossi".
  EXPECT_TRUE(searchParties("rossi", PartyKind::Customer).empty());
  EXPECT_EQ(names(searchParties("milano", PartyKind::Customer)), QStringList{"Rossi Mario"});
  EXPECT_EQ(names(searchParties("01234567897", PartyKind::Customer)), QStringList{"Rossi Mario"});
  // A code pasted with blanks around it; blanks alone find nothing.
  EXPECT_EQ(names(searchParties(" 01234567897\t", PartyKind::Customer)), QStringList{"Rossi Mario"});
  EXPECT_TRUE(searchParties("  ", PartyKind::Customer).empty());
  // The prefix fits both 01234567897 and 01234567000.
  EXPECT_EQ(names(searchParties("0123456*", PartyKind::Customer)), (QStringList{"Ferramenta Rossi", "Rossi Mario"}));
  // A pattern that cannot be read finds nothing rather than everything.
  EXPECT_TRUE(searchParties("[rossi", PartyKind::Customer).empty());
  // Chart accounts and agents never come up.
  EXPECT_TRUE(searchParties("*", PartyKind::Customer).size() == 3);
  EXPECT_TRUE(names(searchParties("*", PartyKind::Supplier)).contains("Verdi Spa"));
  EXPECT_FALSE(names(searchParties("*", PartyKind::Supplier)).contains("Rossini"));
}

TEST_F(PartySearchTest, ANameTypedInOtherLettersOrAccentsFindsThePartyAndTheLinesComeInNameOrder) {
  // Behind the fixture's parties, so that no find is the chart's first customer by chance.
  const char* chart[] = {"ROSSI MARIO SRL", "Rossi Maria", "Città Srl", "d'Angelo Nicola",
                         "D’Amico Luca",    "Zucchi Spa",  "Èlite Srl"};
  // Seven names take the keys 00070 to 00076; the three zeros in the format need a two-digit
  // number to make five characters.
  int key = 70;
  for (const char* name : chart) putParty(QStringLiteral("000%1").arg(key++), QString::fromUtf8(name), "c", "", "", "");
  // Keeps the order the search returned, unlike names(), which sorts and would hide a wrong one.
  auto inOrder = [](const std::vector<FoundParty>& found) {
    QStringList list;
    for (const FoundParty& f : found) list << f.name;
    return list.join(u'|');
  };
  // Accents are ignored in both directions ("CITTA" finds "Città", "èlite" finds "Èlite"), and the
  // straight and the curved apostrophe match each other.
  const struct {
    const char* pattern;
    const char* found;
  } cases[] = {
      {"rossi mari*", "Rossi Maria|Rossi Mario|ROSSI MARIO SRL"},
      {"città*", "Città Srl"},
      {"CITTA SRL", "Città Srl"},
      {"d'a*", "D’Amico Luca|d'Angelo Nicola"},
      {"D’ANGELO*", "d'Angelo Nicola"},
      {"elite*", "Èlite Srl"},
      {"èlite srl", "Èlite Srl"},
      {"*srl", "Bianchi Srl|Città Srl|Èlite Srl|ROSSI MARIO SRL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(inOrder(searchParties(QString::fromUtf8(c.pattern), PartyKind::Customer)), QString::fromUtf8(c.found));
  }
  // The order follows the letters without case or accent: "Èlite" comes before "Ferramenta",
  // whereas by character code its first letter would put it after "Zucchi".
  EXPECT_EQ(inOrder(searchParties("*", PartyKind::Customer)),
            QString::fromUtf8("Bianchi Srl|Città Srl|D’Amico Luca|d'Angelo Nicola|Èlite Srl|Ferramenta Rossi|"
                              "Rossi Maria|Rossi Mario|ROSSI MARIO SRL|Zucchi Spa"));
}

TEST_F(PartySearchTest, TheWindowListsLinesInColumnsAndOpensTheCardOfTheLineDoubleClicked) {
  // The kind is read from this global when the window opens, so it is set first; 2 ticks Option2,
  // the suppliers.
  PartySearchKind = 2;
  Form* w = openByKey("h5x", "TROVA");
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isChecked("Option2"));
  typeAndLeave(*w, "text1", "*figli*");
  auto* list = w->control<QListWidget>("List1");
  // Name, address and city are padded to 31, 31 and 26 characters; the 29 after them are blank for
  // this party, which has no VAT number. Changing a width shifts the columns that follow.
  ASSERT_EQ(listItems(list),
            QStringList{QString("Rossi & Figli").leftJustified(31) + QString("Corso Italia").leftJustified(31) +
                        QString("Torino").leftJustified(26) + QString(12 + 17, ' ')});
  doubleClickRow(list, 0);
  Form* card = findWindow("visforn");
  ASSERT_TRUE(card);
  EXPECT_EQ(card->text("Label1"), "Rossi & Figli");
  // Once the card is open, no name may be left in the global.
  EXPECT_TRUE(SelectedPartyName.isEmpty());

  // Switching the kind empties the list; the search runs again only when the field is left.
  click(*w, "Option1");
  EXPECT_EQ(list->count(), 0);
  w->setText("text1", QString());
  typeAndLeave(*w, "text1", "*rossi*");
  EXPECT_EQ(list->count(), 2);
  // Going back into the search field also empties the list, so no lines of the former pattern stay
  // beside a new one.
  focusControl(*w, "text1");
  EXPECT_EQ(list->count(), 0);
  // The global outlives the window, so it is put back to 0 for the tests that follow.
  PartySearchKind = 0;
}

} // namespace
} // namespace zenfo::test
