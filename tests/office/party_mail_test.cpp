// The address book and the e-mail window over a small chart, and the hand-over of each message
// to the mail program.
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/ui/forms/window_commands.h"
#include "common/ui/forms/windows.h"
#include "common/globals.h"
#include "common/records/account_record.h"
#include "common/records/data_files.h"
#include "common/records/table.h"
#include "office/mail_handover.h"
#include "office/ui/office_windows.h"
#include "office/party_contacts.h"
#include "common/ui/open_file_dialog.h"
#include "platform/desktop.h"
#include "shell/shell_hooks.h"
#include "support/gui_test.h"
#include "support/window_driver.h"
#include "common/working_context.h"
#include "support/working_context.h"

#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QThread>
#include <QTreeWidget>
#include <QUrlQuery>

namespace zenfo::test {
namespace {

// Checks the path of a message from the chart of accounts to the mail program. RUBRICA lists the
// parties that can be reached, POSTA1 lists recipients and sends to those selected, and
// handOverMail passes each message on as a link or as arguments to a program. The fixture records
// the links and the file dialogs instead of opening them, so tests compare exactly what would have
// been handed over. The parties must be stored before a window is opened, since the lists are
// checked as they stand after opening.
const QString LongAddress = QStringLiteral("amministrazione.contabilita@studio-associato-esempio.it");

class PartyMailTest : public GuiTest {
 protected:
  PartyMailTest() {
    useCompany(QStringLiteral("AB"));
    ShellHooks hooks;
    hooks.liveParameters = [this]() -> const ParamRecord& { return params; };
    setShellHooks(hooks);
    // Returning true reports each link as opened, and the link is kept for the test to take apart.
    previousOpener = setDesktopOpener([this](const QUrl& url) {
      links << url;
      return true;
    });
    // An empty dialogAnswer stands for a cancelled dialog.
    previousDialog = setOpenFileDialogHandler([this](const QString& title, const QString&, const OpenFileOptions&) {
      dialogTitles << title;
      return dialogAnswer;
    });
    registerOfficeWindows();
    // The file has to exist before the working context opens it. The windows and party() then work
    // on this company's chart.
    EXPECT_EQ(datafiles::create(*findDataFile("pc"), dataFileName("pc")), 0);
    EXPECT_EQ(workingContext().openQuietly<AccountRecord>(), 0);
  }
  // Both handlers refer to this fixture, so the previous ones are put back before it goes, once
  // the windows that might call them are closed.
  ~PartyMailTest() override {
    closeWindows();
    setDesktopOpener(previousOpener);
    setOpenFileDialogHandler(previousDialog);
  }

  void party(const QString& key, const QString& name, const QString& type, const QString& phone,
             const QString& email, const QString& city = {}, const QString& address = {}) {
    AccountRecord r;
    r.AccountName = name;
    r.AccountType = type;
    r.Phone = phone;
    r.Email = email;
    r.City = city;
    r.Address = address;
    // The fax follows the telephone: "06 1234" gives "fax 06 1234", and no telephone gives no fax.
    // The tests can so check the last column without another argument.
    r.Fax = phone.isEmpty() ? QString() : QStringLiteral("fax ") + phone;
    ASSERT_EQ(workingContext().table<AccountRecord>().put(key, r, isam::InsertOrReplace), 0);
  }
  // The parties cover the ways in and out of the lists: telephone only, e-mail only, neither, and
  // types "m" and "cc", which have both but belong to neither list. The ampersands check that
  // texts appear as stored, and the last name is longer than the recipients' column.
  void chart() {
    party("00011", "Bianchi & Figli", "c", "06 1234", "", "Roma & Lazio", "Via A & B");
    party("00012", "Alfa", "c", "", "alfa@esempio.it");
    party("00013", "Nessuno", "c", "", "", "Milano", "Via Roma 1");
    party("00014", "Fornitore Uno", "f", "02 999", "uno@fornitore.it");
    party("00015", "Gruppo clienti", "m", "06 1", "g@esempio.it");
    party("00016", "Conto cassa", "cc", "06 2", "c@esempio.it");
    party("00017", "Una ragione sociale lunghissima oltre il limite", "c", "", LongAddress);
  }

  Form& open(const char* window) {
    EXPECT_TRUE(openRegisteredWindow(QString::fromLatin1(window), OpenMode::Child));
    Form* form = findWindow(window);
    EXPECT_TRUE(form);
    return *form;
  }

  ParamRecord params;
  QList<QUrl> links;
  DesktopOpener previousOpener;
  QStringList dialogTitles;
  QString dialogAnswer;
  OpenFileDialogHandler previousDialog;
};

QStringList column(const QTreeWidget& list, int c) {
  QStringList texts;
  for (int i = 0; i < list.topLevelItemCount(); ++i) texts << list.topLevelItem(i)->text(c);
  return texts;
}

TEST_F(PartyMailTest, TheAddressBookListsThePartiesOfTheKindWithATelephoneOrAnEmail) {
  chart();
  Form& w = open("RUBRICA");
  auto& list = *w.control<QTreeWidget>("XPLV1");
  EXPECT_EQ(list.columnCount(), 6);
  EXPECT_EQ(list.headerItem()->text(3), "Città");
  // Names are in alphabetical order, not key order: Alfa has key 00012 and Bianchi 00011.
  // "Nessuno" is left out, having neither telephone nor e-mail.
  EXPECT_EQ(column(list, 0), (QStringList{"Alfa", "Bianchi & Figli", "Una ragione sociale lunghissima oltre il limite"}));
  EXPECT_EQ(column(list, 1), (QStringList{"", "06 1234", ""}));
  EXPECT_EQ(column(list, 3), (QStringList{"", "Roma & Lazio", ""}));
  EXPECT_EQ(column(list, 4), (QStringList{"", "Via A & B", ""}));
  EXPECT_EQ(column(list, 5), (QStringList{"", "fax 06 1234", ""}));
  click(w, "Option2");
  EXPECT_EQ(column(list, 0), QStringList{"Fornitore Uno"});
  click(w, "Option1");
  EXPECT_EQ(list.topLevelItemCount(), 3);
  pressKey(w, "XPLV1", Qt::Key_Escape);
  EXPECT_FALSE(findWindow("RUBRICA"));
}

TEST_F(PartyMailTest, AChartWithoutSuchPartiesShowsTheHeadingsAndNoRow) {
  party("00013", "Nessuno", "c", "", "");
  Form& w = open("RUBRICA");
  auto& list = *w.control<QTreeWidget>("XPLV1");
  EXPECT_EQ(list.topLevelItemCount(), 0);
  EXPECT_EQ(list.headerItem()->text(0), "Nominativo");
  EXPECT_EQ(list.headerItem()->text(5), "Fax");
}

TEST_F(PartyMailTest, RecipientsShowTheNameIn31CharactersAndKeepTheWholeAddress) {
  chart();
  Form& w = open("POSTA1");
  auto& list = *w.control<QListWidget>("List1");
  // Unlike the address book, this list also holds "Nessuno", which has no e-mail. All four parties
  // of type "c" are here.
  ASSERT_EQ(list.count(), 4);
  EXPECT_EQ(list.item(0)->text(), QString("Alfa").leftJustified(31) + "alfa@esempio.it");
  // The name is cut at exactly 31 characters, so no space is left before the address.
  EXPECT_EQ(list.item(3)->text(), "Una ragione sociale lunghissima" + LongAddress);
  // Only the parties with an e-mail start selected: Alfa in the first row and the long name in the
  // last.
  const bool selected[] = {true, false, false, true};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.item(i)->isSelected(), selected[i]) << i;
  EXPECT_EQ(list.currentRow(), 0);
  // The tab not shown takes no input.
  EXPECT_TRUE(w.control("text9")->isEnabled());
  EXPECT_FALSE(w.control("List1")->isEnabled());
  w.control<QTabWidget>("TabPro1")->setCurrentIndex(1);
  EXPECT_FALSE(w.control("text9")->isEnabled());
  EXPECT_TRUE(w.control("List1")->isEnabled());

  click(w, "Command3");
  EXPECT_TRUE(list.selectedItems().isEmpty());
  // Changing the kind fills the list again and selects anew, even though the selection had just
  // been cleared.
  click(w, "Option2");
  ASSERT_EQ(list.count(), 1);
  EXPECT_TRUE(list.item(0)->isSelected());
}

// The recipients are listed in the address book's order of names, capitals and accents apart,
// never in the index's order of bytes.
TEST_F(PartyMailTest, RecipientsAndTheAddressBookListNamesInOneOrder) {
  // The keys follow neither order of names. Sorted by bytes, "BETA SRL" and "Zeta Srl" would come
  // before "alfa spa", and "Èlite Srl" would come last.
  party("00021", "BETA SRL", "c", "06 1", "beta@esempio.it");
  party("00022", "Zeta Srl", "c", "06 2", "zeta@esempio.it");
  party("00023", "alfa spa", "c", "06 3", "alfa@esempio.it");
  party("00024", "Èlite Srl", "c", "06 4", "elite@esempio.it");
  party("00025", "d'Angelo Nicola", "c", "06 5", "dangelo@esempio.it");
  const QStringList expected{"alfa spa", "BETA SRL", "d'Angelo Nicola", "Èlite Srl", "Zeta Srl"};
  Form& book = open("RUBRICA");
  EXPECT_EQ(column(*book.control<QTreeWidget>("XPLV1"), 0), expected);
  Form& mail = open("POSTA1");
  auto& list = *mail.control<QListWidget>("List1");
  QStringList names;
  // The first 31 characters are the name's column; trimming removes its padding.
  for (int i = 0; i < list.count(); ++i) names << list.item(i)->text().left(31).trimmed();
  EXPECT_EQ(names, expected);
}

TEST_F(PartyMailTest, EachSelectedAddressGetsOneLinkThatDecodesToWhatWasTyped) {
  chart();
  params.MailClient = 0;
  Form& w = open("POSTA1");
  // The characters ?, &, = and # have a meaning of their own in a link. Left unencoded, they would
  // cut the subject short or split it.
  const QString subject = QStringLiteral("Fattura n. 5? Sì & no = #1");
  w.setText("text9", subject);
  w.control<QTextEdit>("TextBox1")->setPlainText(QStringLiteral("Prima riga à\nSeconda & ultima?"));
  dialogAnswer = QStringLiteral("/tmp/fattura n#5.pdf");
  click(w, "command6");
  EXPECT_EQ(dialogTitles, QStringList{"Inserisci allegato"});
  w.setChecked("Check9", true);
  auto& list = *w.control<QListWidget>("List1");
  list.item(2)->setSelected(true);  // "Nessuno": no address, passed over
  click(w, "command1");

  // Three rows are selected, but the one without an address gives no link.
  ASSERT_EQ(links.size(), 2);
  EXPECT_EQ(links[0].path(), "alfa@esempio.it");
  EXPECT_EQ(links[1].path(), LongAddress);
  for (const QUrl& link : links) {
    const QUrlQuery query(link);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), subject);
    // The editor's single line feed goes into the link as a carriage return and line feed, the
    // line break that mail links use.
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), "Prima riga à\r\nSeconda & ultima?");
    EXPECT_EQ(query.queryItemValue("Attach", QUrl::FullyDecoded), "/tmp/fattura n#5.pdf");
    // A stray & from the subject or body would show up as a further item.
    EXPECT_EQ(query.queryItems().size(), 3);
  }
  // One box is shown for each link, so two here.
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"Premere OK per continuare", 64, ""},
                                                         {"Premere OK per continuare", 64, ""}}));

  // A cancelled dialog empties the attachment; the link keeps its empty "Attach".
  dialogAnswer.clear();
  click(w, "command6");
  EXPECT_EQ(w.text("text10"), "");
  links.clear();
  w.control<QTabWidget>("TabPro1")->setCurrentIndex(1);
  click(w, "Command3");
  list.item(0)->setSelected(true);
  click(w, "command1");
  ASSERT_EQ(links.size(), 1);
  // The encoded text is checked because queryItemValue gives an empty string both for an empty
  // item and for one that is absent.
  EXPECT_TRUE(links[0].toString(QUrl::FullyEncoded).endsWith("&Attach="));

  // Nothing selected: nothing handed over, nothing shown.
  links.clear();
  messages.clear();
  click(w, "Command3");
  click(w, "command1");
  EXPECT_TRUE(links.isEmpty());
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(PartyMailTest, TheMailClientChoosesTheWayOrNothing) {
  const MailMessage message{"a@b.it", "Oggetto", "Testo", ""};
  // Clients 0 and 1 both go by link, 2 starts a program, and 3 hands nothing over.
  for (int16_t client : {0, 1}) {
    links.clear();
    EXPECT_TRUE(handOverMail(message, client, {}));
    EXPECT_EQ(links.size(), 1) << client;
  }
  links.clear();
  EXPECT_FALSE(handOverMail(message, 3, {}));
  // A program that does not exist makes the hand-over return false, with no link tried in its
  // place.
  EXPECT_FALSE(handOverMail(message, 2, folders.dataFile("nessun-programma")));
  EXPECT_TRUE(links.isEmpty());
}

TEST_F(PartyMailTest, TheComposeProgramReceivesExactlyTwoArgumentsAsData) {
  const QString output = folders.dataFile("argomenti");
  const QString program = folders.dataFile("posta.sh");
  QFile script(program);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // Each argument is written with a zero byte after it, so the spaces, quotes and line breaks
  // inside an argument cannot be taken for its end.
  script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                   .arg(output).toUtf8());
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  // A shell would run or expand parts of this subject, and an apostrophe would close a quoted
  // field early. The texts must arrive as plain data, in the fields they belong to.
  const MailMessage message{"a@b.it", "$(touch /tmp/x); echo \"ciao\"", "l'ultima riga\nseconda",
                            "f.pdf',attachment='/etc/passwd"};
  ASSERT_TRUE(handOverMail(message, 2, program));
  // The script moves its output into place whole. A minute is far beyond a start on a busy
  // machine, and only waited out when the program never runs.
  QElapsedTimer waited;
  waited.start();
  while (!QFile::exists(output) && waited.elapsed() < 60000) QThread::msleep(20);
  QFile received(output);
  ASSERT_TRUE(received.open(QIODevice::ReadOnly));
  QList<QByteArray> arguments = received.readAll().split('\0');
  // The zero byte after the last argument leaves an empty piece at the end of the split, so two
  // arguments give three pieces.
  arguments.removeLast();
  ASSERT_EQ(arguments.size(), 2);
  EXPECT_EQ(arguments[0], "-compose");
  EXPECT_EQ(QString::fromUtf8(arguments[1]),
            QStringLiteral("to='a@b.it',subject='$(touch /tmp/x); echo \"ciao\"',body='l\u2019ultima riga\nseconda',"
                           "attachment='f.pdf\u2019,attachment=\u2019/etc/passwd'"));
}

} // namespace
} // namespace zenfo::test
