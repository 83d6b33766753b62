// The entry strips of the DF, FN and SE tabs, and the rental kind written into selected FE rows.
#include "common/globals.h"
#include "common/ui/forms/amount_field.h"
#include "spesometro/inline_rows.h"
#include "spesometro/ui/working_list_view.h"
#include "spesometro_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace zenfo::test {
namespace {

// Drives the entry strips through their controls: a test picks a tab, fills fields by control
// name, clicks that tab's button, then reads back the working list, the recorded prompts and the
// focus. The tests build on a fixture that opens the chart with one customer and one supplier
// before it opens the window. Replies to modal dialogs are queued with modals.expect before the
// key or click that opens them. Between two checks on messages in the same test the recorder is
// cleared, because prompts() is compared as a whole list.
const QString DateMessage = QString::fromUtf8("La data inserita non è valida");

// Flattens a row so that its whole column order can be compared at once. The row's name is held in
// row.text, so index 0 here is the first column after the name; alignment is dropped and has to be
// checked on the cell itself.
QStringList cells(const WorkingRow& row) {
  QStringList texts;
  for (const WorkingCell& cell : row.cells) texts << cell.text;
  return texts;
}

// Rossi & Figli carries an ampersand and is of kind "c", Verdi Spa is of kind "f"; the lookup test
// relies on both kinds being present.
class InlineEntryTest : public SpesometroTest {
 protected:
  void SetUp() override {
    SpesometroTest::SetUp();
    installVatCodes({"22"});
    openChart();
    putParty("00060", "Rossi & Figli", "c", "01234567890", "RSSMRA70A01H501S");
    putParty("00061", "Verdi Spa", "f", "09876543210", "VRDGPP60A01F205X");
    window = openSpesometro();
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests use
    // window without checking it again.
    ASSERT_NE(window, nullptr);
  }
  // The index counts from zero: 2 is the FE tab, 6 is DF, 7 is FN and 8 is SE.
  void showTab(int tab) { window->control<QTabWidget>("TabPro1")->setCurrentIndex(tab); }
  // Focus comes first because entering a date field can reset it to its preset. Only digits are
  // passed, as the field supplies the slashes: "15032014" ends up as 15/03/2014.
  void typeDate(const char* field, const char* digits) {
    focusControl(*window, field);
    typeText(*window, field, digits);
  }
  ELENCO* window = nullptr;
};

TEST_F(InlineEntryTest, ADfRowItsChecksAndWhatStays) {
  showTab(6);
  // The rows also fix the order of the checks. With everything empty the missing fiscal code is
  // told first; with a blank code and neither amount nor date, the amount is told before the date.
  // The message for a wrong code names the row by its name, or by the code itself when the name is
  // empty.
  struct Step {
    const char* name;
    const char* code;
    const char* date;
    const char* amount;
    QString message;
    const char* focus;  // after a refusal, nullptr: unchanged
  } const steps[] = {
      {"", "", "", "", "Non è stato inserito il codice fiscale", nullptr},
      {"", "   ", "", "", "Non è stato inserito l'importo", nullptr},  // blanks pass as a fiscal code
      // A code the file would refuse stays for correction, told as the file would tell it.
      {"Neri Anna", "RSSMRA70A01H501X", "15032014", "3600",
       "Quadro DF, riga 1 (Neri Anna): il campo \"C.F.\" non è valido (codice fiscale errato).", "Text702"},
      {"", "RSSMRA70A01H501", "15032014", "3600",
       "Quadro DF, riga 1 (RSSMRA70A01H501): il campo \"C.F.\" non è valido (codice fiscale errato).", "Text702"},
      {"", "RSSMRA70A01H501S", "", "3600", DateMessage, "Text703"},
      {"", "RSSMRA70A01H501S", "29022014", "3600", DateMessage, "Text703"},
      {"", "RSSMRA70A01H501S", "01012013", "3600", DateMessage, "Text703"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.code);
    // The same window and recorder serve all the steps, so without this the exact prompt list
    // below would still hold the previous step's message.
    messages.clear();
    window->setText("Text700", s.name);
    window->setText("Text702", s.code);
    window->setText("Text703", QString());
    // An empty date leaves the field as just cleared, without entering it. 29022014 is refused
    // because 2014 is not a leap year, 01012013 because it lies outside the working year.
    if (*s.date) typeDate("Text703", s.date);
    window->setText("Text705", s.amount);
    // Puts the focus on the code field before the click, so that a refused date is seen to move it
    // to Text703.
    focusControl(*window, "Text702");
    click(*window, "XPButton2013");
    EXPECT_EQ(messages.prompts(), QStringList{s.message});
    if (s.focus) {
      EXPECT_EQ(focusedControl(*window), s.focus);
    }
    // A refusal adds no row and leaves the typed code in place, blanks included.
    EXPECT_EQ(window->list(Quadro::DF).count(), 0);
    EXPECT_EQ(window->text("Text702"), s.code);
  }
  messages.clear();
  window->control<QComboBox>("Combo800x")->setCurrentIndex(1);
  window->setText("Text700", "A & B");
  window->setText("Text702", "RSSMRA70A01H501S");
  typeDate("Text703", "15032014");
  window->setText("Text705", "3600,5");
  click(*window, "XPButton2013");
  EXPECT_TRUE(messages.shown().empty());
  ASSERT_EQ(window->list(Quadro::DF).count(), 1);
  const WorkingRow row = window->list(Quadro::DF).row(0);
  EXPECT_EQ(row.text, "A && B");
  // The DF amount keeps its decimal comma as typed, unlike the FN and SE amounts, which are
  // rewritten with a point.
  EXPECT_EQ(cells(row), (QStringList{"RSSMRA70A01H501S", "15/03/2014", "3600,5", "A - Autovetture", ""}));
  EXPECT_EQ(row.cells[2].alignment, CellAlignment::Right);
  // A successful entry empties these fields and returns to the name, while the vehicle choice
  // stays for the next row.
  for (const char* field : {"Text700", "Text702", "Text705"}) EXPECT_EQ(window->text(field), "") << field;
  EXPECT_EQ(window->control<QComboBox>("Combo800x")->currentIndex(), 1);
  EXPECT_EQ(focusedControl(*window), "Text700");

  // An empty name gives a single blank; the amount field takes no sign and no letters.
  window->setText("Text702", "NRENNA80A41F205W");
  typeDate("Text703", "16032014");
  focusControl(*window, "Text705");
  // Typed key by key so that the field's filter applies: the minus and the letter are dropped and
  // 4000 remains.
  typeText(*window, "Text705", "-4000a");
  EXPECT_EQ(window->text("Text705"), "4000");
  click(*window, "XPButton2013");
  ASSERT_EQ(window->list(Quadro::DF).count(), 2);
  EXPECT_EQ(window->list(Quadro::DF).row(1).text, " ");
}

TEST_F(InlineEntryTest, TheDfNameFetchesTheFiscalCodeOfAnyAccount) {
  showTab(6);
  // PRIMA is a marker: if the lookup did not run, it would still be there after the name field is
  // left.
  window->setText("Text702", "PRIMA");
  typeText(*window, "Text700", "Verdi Spa");
  leaveField(*window, "Text700");
  EXPECT_EQ(window->text("Text702"), "VRDGPP60A01F205X");  // a supplier's, too
  // The name typed in other letters, with blanks around it, is the same party's.
  window->setText("Text702", "PRIMA");
  window->setText("Text700", " verdi SPA ");
  focusControl(*window, "Text700");
  leaveField(*window, "Text700");
  EXPECT_EQ(window->text("Text702"), "VRDGPP60A01F205X");
  window->setText("Text700", "Nessuno");
  focusControl(*window, "Text700");
  leaveField(*window, "Text700");
  // An unknown name is accepted quietly and the code found before stays, so the code field may
  // belong to an earlier name.
  EXPECT_EQ(window->text("Text702"), "VRDGPP60A01F205X");
  EXPECT_EQ(messages.beeps(), 0);

  modals.expect("ricerca2", [](Form& list) { pressKey(list, "List1", Qt::Key_Return); });
  window->setText("Text700", "Ros");
  focusControl(*window, "Text700");
  pressF5(*window, "Text700");
  EXPECT_EQ(window->text("Text700"), "Rossi & Figli");
  EXPECT_EQ(window->text("Text702"), "RSSMRA70A01H501S");
  modals.expect("ricerca2", [](Form& list) { pressKey(list, "List1", Qt::Key_Escape); });
  pressF5(*window, "Text700");
  EXPECT_EQ(window->text("Text700"), "");
  // Esc in the search list empties the name but does not touch the code fetched by the earlier
  // choice.
  EXPECT_EQ(window->text("Text702"), "RSSMRA70A01H501S");
}

TEST_F(InlineEntryTest, FnAndSeRowsInTheirColumnOrder) {
  // Fills the strip of either tab, whose fields share the same numbering after the prefix: "Text8"
  // with 1 gives Text801, "Text9" with 13 gives Text913.
  auto fill = [&](const char* prefix) {
    auto name = [prefix](int n) { return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    const char* texts[] = {"Müller & Co", "Hauptstrasse 1", "Berlin", "DE", "Müller", "Hans", nullptr, "Berlino", "EE", "DE"};
    for (int n = 1; n <= 10; ++n)
      if (texts[n - 1]) window->setText(name(n), QString::fromUtf8(texts[n - 1]));
    // The seventh field takes an impossible birth date, which is why its slot in the array is
    // null. The caller has to clear it before the row can be accepted.
    window->setText(name(7), "31/02/1970");
    typeDate(name(11).toLatin1().constData(), "20052014");
    // The twelfth field's name begins with a small letter on one tab, so name() cannot build it.
    window->setText(QString::fromLatin1(prefix) == "Text8" ? "text812" : "Text912", " 77 ");
    window->setText(name(13), "1.234,50");
    window->setText(name(14), "");
  };
  showTab(7);
  focusControl(*window, "Text814");
  typeText(*window, "Text814", "-5");  // no sign in these amounts
  EXPECT_EQ(window->text("Text814"), "5");
  fill("Text8");
  window->control<QComboBox>("Combo800")->setCurrentIndex(5);
  click(*window, "XPButton2016");
  EXPECT_EQ(messages.prompts(), QStringList{DateMessage});  // 31 February
  EXPECT_EQ(focusedControl(*window), "Text807");
  window->setText("Text807", QString());
  // Only the birth date was changed since the refusal, so the row that now appears proves that the
  // other fields were kept.
  click(*window, "XPButton2016");
  ASSERT_EQ(window->list(Quadro::FN).count(), 1);
  const WorkingRow fn = window->list(Quadro::FN).row(0);
  EXPECT_EQ(fn.text, QString::fromUtf8("Müller && Co"));
  // The blanks around 77 are trimmed, 1.234,50 becomes 1234.5 and the empty second amount becomes
  // 0.
  EXPECT_EQ(cells(fn), (QStringList{"Hauptstrasse 1", "Berlin", "DE", QString::fromUtf8("Müller"), "Hans", "",
                                    "Berlino", "EE", "DE", "20/05/2014", "77", "1234.5", "0", "E - Aereomobili", ""}));
  EXPECT_EQ(window->text("Text813"), "");
  EXPECT_EQ(focusedControl(*window), "Text801");
  EXPECT_EQ(window->control<QComboBox>("Combo800")->currentIndex(), 5);

  messages.clear();
  showTab(8);
  fill("Text9");
  window->setText("Text920", "DE123");
  window->setText("Text907", QString());
  window->setText("Text913", "");
  click(*window, "XPButton209");
  EXPECT_EQ(messages.prompts(), QStringList{"Non è stato inserito l'imponibile"});
  window->setText("Text913", "0,50");
  click(*window, "XPButton209");
  ASSERT_EQ(window->list(Quadro::SE).count(), 1);
  // Text920 lands between the country and the date, and 0,50 is written without its leading zero.
  EXPECT_EQ(cells(window->list(Quadro::SE).row(0)),
            (QStringList{"Hauptstrasse 1", "Berlin", "DE", QString::fromUtf8("Müller"), "Hans", "", "Berlino", "EE",
                         "DE", "DE123", "20/05/2014", "77", ".5", "0", ""}));
}

TEST_F(InlineEntryTest, RegistrationDatesArePresetOnEveryEntryBirthDatesKeepTheirs) {
  showTab(7);
  typeDate("Text811", "20052014");
  typeDate("Text807", "01011970");
  focusControl(*window, "Text801");
  // Entering the registration date again wipes the day and month typed before and leaves the
  // preset year; the same return to the birth date below keeps it.
  focusControl(*window, "Text811");
  focusControl(*window, "Text807");
  EXPECT_EQ(window->text("Text811"), "__/__/2014");
  EXPECT_EQ(window->text("Text807"), "01/01/1970");
}

TEST_F(InlineEntryTest, TheRentalKindGoesIntoTheSelectedFeRowsOnly) {
  showTab(2);
  for (const char* name : {"A", "B", "C", "D", "E"}) window->list(Quadro::FE).append(sampleRow(Quadro::FE, name));
  // Gives row 3 a rental kind of its own; the other rows keep the sample text c9, so an
  // overwritten row can be told from an untouched one.
  window->list(Quadro::FE).setCell(3, 9, "B - Caravan");
  auto rentals = [&] {
    QStringList list;
    for (int i = 0; i < window->list(Quadro::FE).count(); ++i) list << window->list(Quadro::FE).cellText(i, 9);
    return list;
  };
  const QStringList before = rentals();

  // No row selected: nothing changes.
  modals.expect("ELENCO2X", [](Form& d) {
    d.control<QComboBox>("Combo1")->setCurrentIndex(3);
    click(d, "command1");
  });
  click(*window, "command5");
  EXPECT_EQ(rentals(), before);

  // The selection has a gap, so rows 1 and 2 show that the value goes to the selected rows and not
  // to the range between them.
  window->view(Quadro::FE)->selectRows({0, 3, 4});
  // Both ways out without confirming are tried after a real choice was made in the box, so a value
  // that leaked through would show.
  for (const char* way : {"command2", "close"}) {
    modals.expect("ELENCO2X", [way](Form& d) {
      d.control<QComboBox>("Combo1")->setCurrentIndex(2);
      if (QString(way) == "close")
        d.close();
      else
        click(d, way);
    });
    click(*window, "command5");
    EXPECT_EQ(rentals(), before) << way;
  }

  modals.expect("ELENCO2X", [](Form& d) {
    EXPECT_EQ(d.control<QComboBox>("Combo1")->currentIndex(), 0);  // every use starts empty
    d.control<QComboBox>("Combo1")->setCurrentIndex(3);
    click(d, "command1");
  });
  click(*window, "command5");
  EXPECT_EQ(rentals(), (QStringList{"C - Altri veicoli", "c9", "c9", "C - Altri veicoli", "C - Altri veicoli"}));

  modals.expect("ELENCO2X", [](Form& d) { click(d, "command1"); });  // the empty entry clears them
  click(*window, "command5");
  EXPECT_EQ(rentals(), (QStringList{"", "c9", "c9", "", ""}));
}

} // namespace
} // namespace zenfo::test
