// The cards VISCLI and visforn: the registry fields as stored, the due dates of the party's side
// filtered by payment state with the open total, the payee data of a supplier, and the e-mail
// link handed to the desktop with nothing of the typed address able to add to it.
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/numbers.h"
#include "common/records/table.h"
#include "isam/isam.h"
#include "masterdata/accounts_file.h"
#include "masterdata/party_card.h"
#include "party_fixture.h"
#include "platform/desktop.h"
#include "support/window_driver.h"
#include "support/data_seeding.h"
#include "support/scoped_handler.h"
#include "support/stored_record.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTextEdit>
#include <QUrlQuery>

#include <functional>

namespace zenfo::test {
namespace {

class PartyCardTest : public PartyTest {
 protected:
  void SetUp() override {
    PartyTest::SetUp();
    putSmallChart();  // customer "Bianchi Srl" 60, supplier "Verdi Spa" 61
  }
  static void putDue(std::string_view prefix, const std::string& key, const QString& party, const QString& invoice,
                     double amount, const QString& dueDate, const QString& paid, const QString& kind = "rd") {
    DueDateRecord d;
    d.InvoiceNumber = invoice;
    d.InvoiceDate = "20160110";
    d.PartyKey = party;
    d.DueAmount = amount;
    d.DueDate = dueDate;
    d.PaymentDate = paid;
    d.PartyDueKey = party + dueDate;
    d.PaymentKind = kind;
    const DueBook book = prefix == "sd" ? DueBook::Customers : DueBook::Suppliers;
    putValues(prefix, key, d.toRecord(book), isam::InsertOnly);
  }
  static QStringList lines(Form& w) { return listItems(w.control<QListWidget>("List2")); }
};

// A chart that cannot be opened, each way it can fail, as the customer card meets it when a name
// is typed: one box, naming the chart and saying in the operator's words why it could not be
// read and what to do (the system's own name of the status first where it has one), however many
// reads follow the failed open.
TEST_F(PartyCardTest, AChartThatCannotBeOpenedIsOneBoxSayingWhyAndWhatToDo) {
  const QString chart = QString::fromStdString(isam::canonicalPath(dataFileName("pc").toStdString()));
  const auto opensWith = [](int16_t status) {
    return [status] { return records::ReadFault{status, 0, false, "pc", true}; };
  };
  const struct {
    const char* what;
    int16_t status;
    std::function<records::ReadFault()> fault;  // none: the disk file is taken away
    const char* removed;
    const char* systemName;
    const char* toDo;
  } cases[] = {
      {"map missing", isam::DamagedMap, {}, ".ISM", nullptr, "Eseguire \"Ricostruzione indici\" dal menu Varie"},
      {"data file missing", isam::FileMissing, {}, ".ISD", "ERRORE DOS", "\"Ripristino archivi\" dal menu Varie"},
      {"permissions", isam::NoPermission, opensWith(isam::NoPermission), nullptr, nullptr, "Controllare i permessi dei file"},
      {"read-only", isam::ReadOnly, opensWith(isam::ReadOnly), nullptr, nullptr, "Controllare i permessi del file"},
      {"disk error", isam::IoError, opensWith(isam::IoError), nullptr, "ERRORE DISCO", "Controllare che il disco"},
      {"damaged page", isam::Corrupt, opensWith(isam::Corrupt), nullptr, nullptr, "Eseguire \"Ricostruzione indici\""},
      {"busy", isam::Busy, opensWith(isam::Busy), nullptr, nullptr, "Riprovare tra qualche istante"},
      {"replaced", isam::Replaced, opensWith(isam::Replaced), nullptr, nullptr, "sostituiti su un'altra postazione"},
      {"disk full", isam::DiskFull, opensWith(isam::DiskFull), nullptr, "DISCO PIENO", "Liberare spazio sul disco"},
  };
  const QString saved = DataPath + "pc-saved";
  ASSERT_TRUE(QDir().mkpath(saved));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(workingContext().closeQuietly<AccountRecord>(), 0);
    if (c.removed) {
      ASSERT_TRUE(QFile::rename(chart + c.removed, saved + "/pc" + c.removed));
    }
    const ScopedHandler installed{records::setReadFault, c.fault ? c.fault() : records::ReadFault{}};
    Form* card = openByKey("g1", "VISCLI");
    ASSERT_TRUE(card);
    // Typed twice, in two actions of the operator: each tells the failure once.
    for (int action = 0; action < 2; ++action) {
      messages.clear();
      card->setText("text1", QString());
      typeAndLeave(*card, "text1", "Bianchi Srl");
      EXPECT_EQ(messages.beeps(), 1);
      ASSERT_EQ(messages.prompts().size(), 1) << messages.prompts().join(" | ").toStdString();
      const QString box = messages.prompts().front();
      EXPECT_TRUE(box.contains("Archivio: piano conti")) << box.toStdString();
      EXPECT_TRUE(box.contains(QStringLiteral("Errore: %1").arg(numberText(c.status)))) << box.toStdString();
      EXPECT_TRUE(box.contains(QString::fromUtf8(c.toDo))) << box.toStdString();
      if (c.systemName) {
        EXPECT_TRUE(box.startsWith(QString::fromUtf8(c.systemName) + "\r\r")) << box.toStdString();
      }
      processEvents();
    }
    card->close();
    if (c.removed) {
      ASSERT_TRUE(QFile::rename(saved + "/pc" + c.removed, chart + c.removed));
    }
  }
}

TEST_F(PartyCardTest, ACustomersCardShowsItsChangedDataAndItsDueDatesByPaymentState) {
  putDue("sd", "00000001", "00060", "00012", 1234.5, "20160331", "");
  putDue("sd", "00000002", "00060", "00012", 100, "20160228", "20160301", "rb");
  putDue("sd", "00000003", "00060", "A12", -20, "20160415", "");
  putDue("sd", "00000004", "00061", "00013", 999, "20160101", "");  // another party's

  Form* change = openByKey("g3", "VARCLI");
  ASSERT_TRUE(change);
  typeAndLeave(*change, "text17", "Bianchi Srl");
  change->setText("text1", "Bianchi Nuova Srl");
  change->setText("text3", "Via Po 3");
  click(*change, "command1");

  Form* w = openByKey("g1", "VISCLI");
  ASSERT_TRUE(w);
  typeAndLeave(*w, "text1", "Bianchi Nuova Srl");
  EXPECT_EQ(w->text("Label1"), "Bianchi Nuova Srl");
  EXPECT_EQ(w->text("Label5"), "Via Po 3");
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(lines(*w), (QStringList{"    12 10/01/2016         100,00 28/02/2016 01/03/2016  rb",
                                    "    12 10/01/2016       1.234,50 31/03/2016             rd",
                                    "     0 10/01/2016         -20,00 15/04/2016             rd"}));
  EXPECT_TRUE(w->control("Label83")->isHidden());
  click(*w, "Option2");
  EXPECT_EQ(lines(*w).size(), 2);
  EXPECT_EQ(w->text("Label83"), "1.214,50");  // the credit note lowers the total
  EXPECT_FALSE(w->control("Label83")->isHidden());
  click(*w, "Option3");
  EXPECT_EQ(lines(*w).size(), 1);

  // A supplier's name in the customer card: a beep, the list emptied, the rest kept.
  messages.clear();
  w->setText("text1", QString());
  typeAndLeave(*w, "text1", "Verdi Spa");
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_EQ(w->focusedControl(), "text1");
  EXPECT_TRUE(lines(*w).isEmpty());
  EXPECT_EQ(w->text("Label1"), "Bianchi Nuova Srl");
}

// A book of four customers, the card of each listing its own due dates and no other's, whichever
// place its key takes in the book: the index of party and due date holds thirteen digits, which
// compare as one number. One old due date without a due date (its key the party's five digits
// alone), one whose payment date is blanks (open, as everywhere) and one paid on a day 0 (shown
// blank, as the prints show it) stand among them.
TEST_F(PartyCardTest, EachCustomersCardListsItsOwnDueDatesWhereverItStandsInTheBook) {
  putAccount("00062", "3", "c", "00001", "");
  putAccount("00063", "770", "c", "00001", "");
  putAccount("00064", "Zeta Snc", "c", "00001", "");
  putDue("sd", "00000001", "00062", "00001", 10, "20160131", "");
  putDue("sd", "00000002", "00060", "00002", 20, "20160229", "20160301");
  putDue("sd", "00000003", "00063", "00003", 30, "20160115", "        ");
  putDue("sd", "00000004", "00064", "00004", 40, "", "");
  putDue("sd", "00000005", "00063", "00005", 50, "20160110", "20160300");
  putDue("sd", "00000006", "00062", "00006", 60, "20160105", "20160106");
  putDue("sd", "00000007", "00064", "00007", 70, "20161231", "");
  putDue("sd", "00000008", "00060", "00008", 80, "20160101", "");

  const struct {
    const char* party;
    DueFilter filter;
    QStringList numbers;  // in due-date order
    const char* total;
  } cases[] = {
      {"00060", DueFilter::All, {"8", "2"}, "100,00"},
      {"00060", DueFilter::Open, {"8"}, "80,00"},
      {"00062", DueFilter::All, {"6", "1"}, "70,00"},
      {"00062", DueFilter::Paid, {"6"}, "60,00"},
      {"00063", DueFilter::All, {"5", "3"}, "80,00"},
      {"00063", DueFilter::Open, {"3"}, "30,00"},
      {"00064", DueFilter::All, {"4", "7"}, "110,00"},
      {"00061", DueFilter::All, {}, "0,00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.party) + " filter " + std::to_string(int(c.filter)));
    const PartyDueDates card = partyDueDates(c.party, PartyKind::Customer, c.filter);
    QStringList numbers;
    for (const QString& line : card.lines) numbers << line.left(6).trimmed();
    EXPECT_EQ(numbers, c.numbers);
    EXPECT_EQ(formatNumber(card.total, u"###,###,##0.00"), c.total);
  }
  EXPECT_TRUE(messages.shown().empty());

  // The card of "770", neither first nor last: the day 0 and the blanks show as blanks.
  Form* w = openByKey("g1", "VISCLI");
  ASSERT_TRUE(w);
  typeAndLeave(*w, "text1", "770");
  EXPECT_EQ(lines(*w), (QStringList{"     5 10/01/2016          50,00 10/01/2016             rd",
                                    "     3 10/01/2016          30,00 15/01/2016             rd"}));
  // The undated due date's column is blank, the columns after it where they stand on every line.
  w->setText("text1", QString());
  typeAndLeave(*w, "text1", "Zeta Snc");
  EXPECT_EQ(lines(*w), (QStringList{"     4 10/01/2016          40,00                        rd",
                                    "     7 10/01/2016          70,00 31/12/2016             rd"}));
}

TEST_F(PartyCardTest, ASupplierCardShowsThePayeeDataAndInvoiceNumbersAsStored) {
  ASSERT_TRUE(readAccount("00061"));
  AccountRecord changed = storedRecord(readAccount("00061"));
  changed.Surname = "Verdi";
  changed.Sex = "M";
  changed.ForeignPayeeData = foreignPayeeData({"DE123", "Berlin", "Hauptstr. 1", "D"});
  ASSERT_EQ(chartTable().put("00061", changed, isam::Rewrite), 0);
  putDue("sf", "00000001", "00061", "A12", 50, "20160331", "");

  // Handed over by the search window: loaded as the card opens, the hand-over emptied.
  SelectedPartyName = "  Verdi Spa ";
  Form* w = openByKey("h1", "visforn");
  ASSERT_TRUE(w);
  EXPECT_TRUE(SelectedPartyName.isEmpty());
  EXPECT_EQ(w->text("text1"), "Verdi Spa");
  EXPECT_EQ(w->text("Label35"), "Verdi");
  EXPECT_EQ(w->text("Label45"), "M");
  EXPECT_EQ(w->text("Label43"), "Berlin");
  EXPECT_EQ(w->text("Label44"), "D");
  EXPECT_EQ(lines(*w), QStringList{"             A12 10/01/2016          50,00 31/03/2016               rd"});
}

TEST_F(PartyCardTest, TheMailLinkCarriesTheWholeAddressAndNothingElse) {
  std::vector<QUrl> opened;
  const ScopedHandler opener{setDesktopOpener, [&](const QUrl& url) {
                               opened.push_back(url);
                               return true;
                             }};
  const QString address = "rossi@example.it?attach=/etc/passwd&cc=x";  // 40 characters
  ASSERT_EQ(address.size(), 40);
  ASSERT_TRUE(readAccount("00060"));
  AccountRecord changed = storedRecord(readAccount("00060"));
  changed.Email = address;
  ASSERT_EQ(chartTable().put("00060", changed, isam::Rewrite), 0);

  Form* w = openByKey("g1", "VISCLI");
  ASSERT_TRUE(w);
  typeAndLeave(*w, "text1", "Bianchi Srl");
  EXPECT_EQ(w->text("Label41"), address.left(24));
  EXPECT_EQ(w->text("Label41A"), address.mid(24));
  doubleClick(*w, "Label41A");

  ASSERT_EQ(opened.size(), 1u);
  const QUrl& url = opened[0];
  EXPECT_EQ(url.scheme(), "mailto");
  EXPECT_FALSE(url.hasQuery());  // no header, attachment or recipient added
  EXPECT_EQ(url.path(QUrl::FullyDecoded), address);
  EXPECT_FALSE(url.toString(QUrl::FullyEncoded).contains('?'));
  EXPECT_FALSE(url.toString(QUrl::FullyEncoded).contains('&'));
}

} // namespace
} // namespace zenfo::test
