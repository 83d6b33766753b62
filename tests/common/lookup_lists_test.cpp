// The six lookup lists: what each lists from the typed text on, how far each reads, the ways
// out of a list, and the failures they report.
#include "lookup_fixture.h"

#include "common/data_file_access.h"
#include "support/archive_failures.h"
#include "support/data_seeding.h"
#include "support/other_process.h"

#include "common/lookups/lookup_lists.h"
#include "common/lookups/name_index.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include <QPointer>

namespace zenfo::test {
namespace {

class LookupListsTest : public LookupTest {};

TEST_F(LookupListsTest, EachListShowsItsKindsInNameOrderFromTheTypedText) {
  // Names made of digits ("3", "770") stand before every other name and before the empty one.
  addEntries({{"SPESE", "cc"}, {"ROSSI MARIO", "c"}, {"AFFITTI", "cc"}, {"ROSA", "f"}, {"RUSSO", "c"},
              {"CLIENTI", "m"}, {"ROSSINI LUCA", "c"}, {"VENDITE", "m"}, {"ZETA", "f"}, {"Rossetti", "c"},
              {"770", "cc"}, {"3", "f"}, {"004512", "c"}});
  const struct {
    const char* window;
    const char* from;
    QStringList listed;
  } cases[] = {
      {"ricerca1", "ROS", {"ROSA", "Rossetti", "ROSSI MARIO", "ROSSINI LUCA", "RUSSO", "SPESE", "VENDITE", "ZETA"}},
      {"ricerca2", "ROS", {"Rossetti", "ROSSI MARIO", "ROSSINI LUCA", "RUSSO"}},
      {"ricerca2", "ros", {"Rossetti", "ROSSI MARIO", "ROSSINI LUCA", "RUSSO"}},
      {"ricerca3", "ROS", {"ROSA", "ZETA"}},
      {"ricerca5", "ROS", {"SPESE"}},
      {"ricerca9", "ROS", {"SPESE", "VENDITE"}},
      {"ricerca9", "", {"770", "AFFITTI", "CLIENTI", "SPESE", "VENDITE"}},
      {"ricerca3", "", {"3", "ROSA", "ZETA"}},
      {"ricerca2", "", {"004512", "Rossetti", "ROSSI MARIO", "ROSSINI LUCA", "RUSSO"}},
      {"ricerca3", "4", {"ROSA", "ZETA"}},
      {"ricerca9", "770", {"770", "AFFITTI", "CLIENTI", "SPESE", "VENDITE"}},
      // A name typed in full is offered first when it is of the list's kind...
      {"ricerca2", "ROSSI MARIO", {"ROSSI MARIO", "ROSSINI LUCA", "RUSSO"}},
      {"ricerca2", "rossi mario", {"ROSSI MARIO", "ROSSINI LUCA", "RUSSO"}},
      // ...and passed over when it is not.
      {"ricerca3", "ROSSI MARIO", {"ZETA"}},
      {"ricerca2", "ZZZ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " from \"" + c.from + "\"");
    LookupResult = QStringLiteral("stale");
    EXPECT_EQ(showList(c.window, c.from), c.listed);
    EXPECT_EQ(LookupResult, "");
  }
  EXPECT_TRUE(messages.shown().empty());
}

// The names in the reader's order are worked out once for a state of the chart and kept: a name
// put by another workstation, one changed here, and a chart put in the place of the one in use
// (a restore) are each in the next list and the next completion, never an order of before.
TEST_F(LookupListsTest, TheKeptOrderFollowsEveryChangeOfTheChartWhoeverMadeIt) {
  addEntries({{"ROSSI MARIO", "c"}, {"VERDI LUCA", "c"}});
  const QString chart = QString::fromStdString(isam::canonicalPath(dataFileName("pc").toStdString()));
  QTemporaryDir before;
  for (const char* extension : {".ISD", ".ISM", ".ISF"})
    ASSERT_TRUE(QFile::copy(chart + extension, before.filePath(QStringLiteral("pc")) + extension));
  EXPECT_EQ(chartLookupNames(NameKind::Customer, ""), (QStringList{"ROSSI MARIO", "VERDI LUCA"}));
  EXPECT_EQ(completeChartName("bia", NameKind::Customer), std::nullopt);

  // Another workstation adds a customer.
  const pid_t other = runElsewhere([&] {
    int32_t handle = 0;
    if (datafiles::open(chart, handle) != 0) return 1;
    AccountRecord entry;
    entry.AccountName = QStringLiteral("Bianchi Anna");
    entry.AccountType = QStringLiteral("c");
    return Table<AccountRecord>("pc", handle).put("07001", entry, isam::InsertOnly) == 0 && datafiles::close(handle) == 0 ? 0 : 2;
  });
  ASSERT_EQ(exitCodeOf(other), 0);
  EXPECT_EQ(chartLookupNames(NameKind::Customer, ""), (QStringList{"Bianchi Anna", "ROSSI MARIO", "VERDI LUCA"}));
  EXPECT_EQ(completeChartName("bia", NameKind::Customer), std::optional<QString>("Bianchi Anna"));

  // Here, a name changed.
  addEntries({{"Abate Carla", "c"}});
  EXPECT_EQ(chartLookupNames(NameKind::Customer, "").first(), "Abate Carla");

  // The chart of before put in place, as a restore puts it.
  for (const char* extension : {".ISD", ".ISM", ".ISF"}) {
    ASSERT_TRUE(QFile::copy(before.filePath(QStringLiteral("pc")) + extension, chart + extension + ".nuovo"));
    ASSERT_EQ(::rename(QFile::encodeName(chart + extension + ".nuovo").constData(),
                       QFile::encodeName(chart + extension).constData()), 0);
  }
  workingContext().forget<AccountRecord>();
  openInUse<AccountRecord>();
  EXPECT_EQ(chartLookupNames(NameKind::Customer, ""), (QStringList{"ROSSI MARIO", "VERDI LUCA"}));
  EXPECT_EQ(completeChartName("bia", NameKind::Customer), std::nullopt);
}

TEST_F(LookupListsTest, CaseAndAccentsDoNotSeparateNamesAndNumbersKeepTheirOrder) {
  addEntries({{"ROSSI MARIO SRL", "c"}, {"Rossi Maria", "c"}, {QString::fromUtf8("Città Srl"), "c"},
              {"d'Angelo Nicola", "c"}, {QString::fromUtf8("D’Amico Luca"), "c"}, {"Zucchi Spa", "c"},
              {QString::fromUtf8("Èlite Srl"), "c"}, {"770", "c"}, {"004512", "c"}, {"3", "c"}, {"Rossetti", "f"}});
  const QStringList chart = QString::fromUtf8(
                                "3|770|004512|Città Srl|D’Amico Luca|d'Angelo Nicola|Èlite Srl|Rossi Maria|"
                                "ROSSI MARIO SRL|Zucchi Spa")
                                .split(u'|');
  const struct {
    const char* from;
    qsizetype first;
  } cases[] = {
      {"", 0},    {"rossi", 7}, {"ROS", 7},         {"citt", 3}, {"CITTÀ", 3},
      {"d'a", 4}, {"d’an", 5},  {"rossi mario srl", 8}, {"e", 6},    {"500", 1},
      {"zz", 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(showList("ricerca2", QString::fromUtf8(c.from)), chart.mid(c.first));
  }
}

TEST_F(LookupListsTest, EachListStopsAtItsOwnLimit) {
  // Four runs of 130 names, one per kind, in this name order: customers, suppliers, accounts,
  // groups.
  std::vector<std::pair<QString, QString>> chart;
  for (const auto& [stem, type] : {std::pair{"C", "c"}, {"F", "f"}, {"K", "cc"}, {"M", "m"}})
    for (auto& entry : series(stem, 130, type)) chart.push_back(entry);
  addEntries(chart);
  QStringList assets;
  for (const auto& entry : series("A", 120, "")) assets << entry.first;
  addAssets(assets);

  const struct {
    const char* window;
    const char* from;
    const char* first;
    const char* last;
    int count;
  } cases[] = {
      {"ricerca1", "", "C001", "C101", 101},  // 101 entries read, all listed
      {"ricerca2", "", "C001", "C100", 100},  // a page of customers
      {"ricerca3", "", "F001", "F100", 100},  // past 130 customers
      {"ricerca5", "", "K001", "K100", 100},  // past 260 parties
      {"ricerca9", "F100", "K001", "K071", 71},  // of the next 101 entries, 30 are suppliers
      {"ricerca1", "F100", "F100", "K071", 102}, // the name typed, then the next 101
      {"ricerca2", "C125", "C125", "C130", 6},   // read to the end of the index for more
      {"ricercab", "", "A001", "A101", 101},
      {"ricercab", "A005", "A005", "A106", 102},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " from \"" + c.from + "\"");
    const QStringList listed = showList(c.window, c.from);
    ASSERT_EQ(listed.size(), c.count);
    EXPECT_EQ(listed.first(), c.first);
    EXPECT_EQ(listed.last(), c.last);
  }
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(LookupListsTest, AnAmpersandShowsDoubledAndComesBackSingle) {
  addEntries({{"A & B SRL", "c"}, {"A && C", "c"}});
  const QStringList listed = showList("ricerca2", "", [](Form& list) {
    EXPECT_EQ(list.control<QListWidget>("List1")->currentRow(), 0);
    pressKey(list, "List1", Qt::Key_Return);
  });
  EXPECT_EQ(listed, (QStringList{"A && B SRL", "A &&&& C"}));
  EXPECT_EQ(LookupResult, "A & B SRL");

  showList("ricerca2", "", [](Form& list) {
    pressKey(list, "List1", Qt::Key_Down);
    pressKey(list, "List1", Qt::Key_Enter);
  });
  EXPECT_EQ(LookupResult, "A && C");
}

TEST_F(LookupListsTest, OnlyAChoiceHandsANameBack) {
  addEntries({{"ROSSI MARIO", "c"}, {"RUSSO", "c"}});
  const struct {
    const char* way;
    const char* from;
    std::function<void(Form&)> leave;
    const char* result;
  } cases[] = {
      {"Enter on the line moved to", "",
       [](Form& l) {
         pressKey(l, "List1", Qt::Key_Down);
         pressKey(l, "List1", Qt::Key_Return);
       },
       "RUSSO"},
      {"double click", "", [](Form& l) { doubleClick(l, "List1"); }, "ROSSI MARIO"},
      {"Esc after moving", "",
       [](Form& l) {
         pressKey(l, "List1", Qt::Key_Down);
         pressKey(l, "List1", Qt::Key_Escape);
       },
       ""},
      {"close box", "", [](Form& l) { l.close(); }, ""},
      {"Enter in an empty list", "S", [](Form& l) { pressKey(l, "List1", Qt::Key_Return); }, ""},
      {"double click on an empty list", "S", [](Form& l) { doubleClick(l, "List1"); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    LookupResult = QStringLiteral("stale");
    QPointer<Form> window;
    showList("ricerca2", c.from, [&](Form& list) {
      window = &list;
      c.leave(list);
    });
    EXPECT_EQ(LookupResult, c.result);
    EXPECT_TRUE(!window || window->isClosed());
  }
}

TEST_F(LookupListsTest, AChartThatCannotBeOpenedIsReportedByItsOpenOnceAndListsNothing) {
  // Gone from the disk: the chart cannot be opened on its first use either.
  EXPECT_EQ(workingContext().closeQuietly<AccountRecord>(), 0);
  ASSERT_EQ(datafiles::kill(dataFileName("pc")), 0);
  for (const char* window : {"ricerca1", "ricerca2", "ricerca3", "ricerca5", "ricerca9"}) {
    SCOPED_TRACE(window);
    messages.clear();
    EXPECT_TRUE(showList(window, "").isEmpty());
    // The open's one box, at the chart's open position; no read after it.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0], failureBox(" 13", "apertura file", "piano conti", " 1305"));
    EXPECT_EQ(messages.beeps(), 1);
  }
}

TEST_F(LookupListsTest, TheAssetListOpensTheAssetFileForItsReadingOnly) {
  addAssets({"FURGONE", "004512", "PC UFFICIO"});
  EXPECT_EQ(showList("ricercab", "F"), (QStringList{"FURGONE", "PC UFFICIO"}));
  // From an empty field, from the first name: the one of digits too.
  EXPECT_EQ(showList("ricercab", ""), (QStringList{"004512", "FURGONE", "PC UFFICIO"}));
  EXPECT_FALSE(workingContext().isOpen<AssetRecord>());

  // A handle some window holds stays its own and stays open.
  OpenAssetFile();
  const int32_t held = workingContext().handleOf<AssetRecord>();
  ASSERT_NE(held, 0);
  EXPECT_EQ(showList("ricercab", "P"), QStringList{"PC UFFICIO"});
  EXPECT_EQ(workingContext().handleOf<AssetRecord>(), held);
  EXPECT_EQ(workingContext().table<AssetRecord>().rewind(), 0);
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(LookupListsTest, TheAssetListHasItsHeadingAndIsCreatedWithTheAssetFileWhenMissing) {
  ASSERT_EQ(datafiles::kill(dataFileName("ba")), 0);
  modals.expect("ricercab", [](Form& list) {
    EXPECT_EQ(list.text("Label1"), QStringLiteral("Descrizione").leftJustified(30));
    EXPECT_EQ(list.control<QListWidget>("List1")->count(), 0);
    pressKey(list, "List1", Qt::Key_Return);
  });
  LookupText = QString();
  EXPECT_TRUE(openRegisteredWindow("ricercab"));
  EXPECT_EQ(LookupResult, "");
  EXPECT_TRUE(datafiles::opens(dataFileName("ba")));
  EXPECT_TRUE(messages.shown().empty());
}

} // namespace
} // namespace zenfo::test
