// Name fields wired with useNameField: type-ahead from the chart, F5 to the kind's lookup list,
// and the exact check as the field is left.
#include "lookup_fixture.h"

#include "common/ui/forms/hint_line.h"
#include "common/lookups/name_index.h"
#include "common/ui/lookups/name_fields.h"
#include "common/typed_text.h"
#include "common/working_context.h"
#include "support/stored_record.h"

#include <QLineEdit>

namespace zenfo::test {
namespace {

// A window with one name field of each kind, as an entry window wires them.
class NOMI : public Form {
 public:
  NOMI() : Form(windowSpec(), controls()) {
    useCustomerNameField(*this, "Text1", NameFieldOptions().whenAccepted([this](const std::string& key) {
      acceptedKeys.push_back(key);
      acceptedNames << storedRecord(workingContext().table<AccountRecord>().find(key)).AccountName;
    }));
    useSupplierNameField(*this, "Text2");
    useAccountNameField(*this, "controp(*)");
    useAssetNameField(*this, "text17", NameFieldOptions().afterLookup([this](const ControlEvent& field) {
      afterLookup << text(field.name);
    }));
  }

  std::vector<std::string> acceptedKeys;
  QStringList acceptedNames;
  QStringList afterLookup;

 private:
  static FormSpec windowSpec() {
    FormSpec spec;
    spec.name = "NOMI";
    spec.caption = "Nomi";
    spec.width = 6000;
    spec.height = 3600;
    return spec;
  }
  static ControlTable controls() {
    return {
        ctl::text("Text1", 120, 120, 3495, 285).maxLength(30).tabIndex(0),
        ctl::text("Text2", 120, 480, 3495, 285).maxLength(30).tabIndex(1),
        ctl::text("controp(0)", 120, 840, 3495, 285).maxLength(30).tabIndex(2),
        ctl::text("controp(1)", 120, 1200, 3495, 285).maxLength(30).tabIndex(3),
        ctl::text("text17", 120, 1560, 3495, 285).maxLength(30).tabIndex(4),
        ctl::button("command1", "OK", 120, 2400, 1455, 375).tabIndex(5),
    };
  }
};

class NameFieldsTest : public LookupTest {
 protected:
  void SetUp() override {
    LookupTest::SetUp();
    addEntries({{"ROS", "f"}, {"ROSSI MARIO", "c"}, {"ROSSINI LUCA", "c"}, {"RUSSO", "c"}, {"SPESE VARIE", "cc"},
                {"Rosso", "c"}, {"CLIENTI", "m"}});
    addAssets({"FURGONE", "PC UFFICIO"});
    window = new NOMI;
    openWindow("NOMI", [this] { return window; }, OpenMode::Child);
    activateWindow(window);
  }

  QLineEdit* field(const QString& name) { return window->lineEdit(name); }

  NOMI* window = nullptr;
};

TEST_F(NameFieldsTest, TypeAheadCompletesFromTheThirdCharacterToTheFirstNameOfTheFieldsKind) {
  AutoCompleteParam = true;
  const struct {
    const char* field;
    const char* typed;
    const char* shown;
    const char* selected;
  } cases[] = {
      {"Text1", "ROS", "ROSSI MARIO", "SI MARIO"},  // the supplier ROS is passed over
      {"Text1", "RO", "RO", ""},                    // two characters are never completed
      {"Text1", "SPE", "SPE", ""},                  // only an account begins so
      {"Text1", "RoS", "RoSSI MARIO", "SI MARIO"},  // letter case ignored in the match, kept as typed
      {"Text1", "rosso", "rosso", ""},
      {"Text1", "ROSSINI LUCA", "ROSSINI LUCA", ""},
      {"Text2", "ROS", "ROS", ""},                  // a supplier's own name stays as typed
      {"Text2", "RUS", "RUS", ""},                  // only customers begin so
      {"controp(1)", "SPE", "SPESE VARIE", "SE VARIE"},
      {"controp(1)", "CLI", "CLI", ""},             // a group is no account
      {"text17", "FUR", "FUR", ""},                 // assets are not completed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " typed " + c.typed);
    window->setText(c.field, "");
    typeText(*window, c.field, c.typed);
    EXPECT_EQ(window->text(c.field), c.shown);
    EXPECT_EQ(field(c.field)->selectedText(), c.selected);
    if (QString(c.selected).isEmpty()) {
      EXPECT_EQ(field(c.field)->cursorPosition(), QString(c.shown).size());
    }
    window->setText(c.field, "");
  }
}

TEST_F(NameFieldsTest, TypeAheadCompletesInAnyLetterCaseAndAccentToTheFirstNameAReaderSees) {
  addEntries({{"ROSSI MARIO SRL", "c"}, {"Rossi Maria", "c"}, {QString::fromUtf8("Città Srl"), "c"},
              {"d'Angelo Nicola", "c"}, {QString::fromUtf8("D’Amico Luca"), "c"}, {"Zucchi Spa", "c"},
              {QString::fromUtf8("Èlite Srl"), "c"}, {"Ciano", "f"}});
  const struct {
    const char* typed;
    const char* completed;
  } cases[] = {
      {"rossi", "Rossi Maria"}, {"ROS", "Rossi Maria"},       {"ros", "Rossi Maria"},
      {"rossi mario s", "ROSSI MARIO SRL"},                   {"citt", "Città Srl"},
      {"CITTA", "Città Srl"},   {"d'a", "D’Amico Luca"},      {"d'an", "d'Angelo Nicola"},
      {"eli", "Èlite Srl"},     {"ZUC", "Zucchi Spa"},        {"cia", nullptr},  // a supplier's
      {"Zucchi Spa", nullptr},  // the name itself
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::optional<QString> completed = completeChartName(QString::fromUtf8(c.typed), NameKind::Customer);
    EXPECT_EQ(completed.value_or(QStringLiteral("(none)")), c.completed ? QString::fromUtf8(c.completed) : "(none)");
  }
  // In the field: what was typed, then the rest of the name as the chart writes it, selected.
  AutoCompleteParam = true;
  typeText(*window, "Text1", "cit");
  EXPECT_EQ(window->text("Text1"), QString::fromUtf8("città Srl"));
  EXPECT_EQ(field("Text1")->selectedText(), QString::fromUtf8("tà Srl"));
}

// Names as an earlier version or another workstation stored them (capitals apart, a blank before,
// "ß", an accent decomposed, both apostrophes), typed key by key with the type-ahead on: the field
// holds exactly what was typed and, selected, the rest of the name offered; a name typed whole and
// exact is accepted as its own card's, beside the cards that differ from it only in capitals, and
// one left as the type-ahead completed it is the card offered.
TEST_F(NameFieldsTest, TheTypeAheadKeepsWhatWasTypedAndANameTypedWholeReachesItsOwnCard) {
  addEntries({{"ROSSI", "c"}, {"Rossi", "c"}, {"rossi", "c"}, {" Spazio Srl", "c"}, {QString::fromUtf8("Weiß Srl"), "c"},
              {QString::fromUtf8("Citta\u0300 Alta"), "c"}, {QString::fromUtf8("Bar D’Oro"), "c"},
              {QString::fromUtf8("Città"), "c"}, {"citta", "c"}});
  AutoCompleteParam = true;
  const struct {
    const char* typed;
    const char* accepted;  // the card the whole name reaches as the field is left
  } cases[] = {
      {"rossi", "rossi"},     {"ROSSI", "ROSSI"},     {"Rossi", "Rossi"},
      {"citta", "citta"},     {"Città", "Città"},     {"Spazio Srl", " Spazio Srl"},
      {"weiss", "Weiß Srl"},  {"citta al", "Citta\u0300 Alta"},
      {"bar d'o", "Bar D’Oro"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    window->acceptedNames.clear();
    window->setText("Text1", "");
    focusControl(*window, "Text1");
    const QString typed = QString::fromUtf8(c.typed);
    for (qsizetype n = 1; n <= typed.size(); ++n) {
      typeText(*window, "Text1", typed.mid(n - 1, 1));
      SCOPED_TRACE(typed.left(n).toStdString());
      const QString shown = window->text("Text1");
      EXPECT_EQ(shown.left(n), typed.left(n));
      EXPECT_EQ(field("Text1")->selectedText(), shown.mid(n));
    }
    leaveField(*window, "Text1");
    EXPECT_EQ(window->acceptedNames, QStringList{QString::fromUtf8(c.accepted)});
  }
}

TEST_F(NameFieldsTest, AKeyOverACompletionReplacesItAndTheNextCompletesAgain) {
  AutoCompleteParam = true;
  typeText(*window, "Text1", "ROS");
  ASSERT_EQ(field("Text1")->selectedText(), "SI MARIO");
  typeText(*window, "Text1", "S");
  EXPECT_EQ(window->text("Text1"), "ROSS");
  EXPECT_FALSE(field("Text1")->hasSelectedText());
  typeText(*window, "Text1", "I");
  EXPECT_EQ(window->text("Text1"), "ROSSI MARIO");
  EXPECT_EQ(field("Text1")->selectedText(), " MARIO");

  // Backspace takes the selected rest away, then one typed character at a time.
  pressKey(*window, "Text1", Qt::Key_Backspace, Qt::NoModifier, "\b");
  EXPECT_EQ(window->text("Text1"), "ROSSI");
  pressKey(*window, "Text1", Qt::Key_Backspace, Qt::NoModifier, "\b");
  EXPECT_EQ(window->text("Text1"), "ROSS");
  EXPECT_EQ(field("Text1")->cursorPosition(), 4);

  // A key typed inside the text edits there and completes nothing.
  field("Text1")->setCursorPosition(1);
  typeText(*window, "Text1", "X");
  EXPECT_EQ(window->text("Text1"), "RXOSS");
}

TEST_F(NameFieldsTest, WithTheTypeAheadOffTypingIsPlain) {
  typeText(*window, "Text1", "ROS");
  EXPECT_EQ(window->text("Text1"), "ROS");
  EXPECT_FALSE(field("Text1")->hasSelectedText());
}

TEST_F(NameFieldsTest, F5OpensTheCustomerListFromTheTypedTextAndEnterPutsTheChoiceInTheField) {
  QString handedOver, fieldMeanwhile, hint;
  QStringList listed;
  modals.expect("ricerca2", [&](Form& list) {
    handedOver = LookupText;
    fieldMeanwhile = window->text("Text1");
    hint = hintLineText();
    listed = lines(list);
    pressKey(list, "List1", Qt::Key_Down);
    pressKey(list, "List1", Qt::Key_Return);
  });
  typeText(*window, "Text1", "ROS");
  EXPECT_EQ(hintLineText(), SearchHintText);
  pressF5(*window, "Text1");

  EXPECT_EQ(handedOver, "ROS");
  EXPECT_EQ(fieldMeanwhile, "");
  EXPECT_EQ(hint, SearchHintText);
  EXPECT_EQ(listed, (QStringList{"ROSSI MARIO", "ROSSINI LUCA", "Rosso", "RUSSO"}));
  EXPECT_EQ(window->text("Text1"), "ROSSINI LUCA");
  EXPECT_EQ(focusedControl(*window), "Text1");

  leaveField(*window, "Text1");
  EXPECT_EQ(focusedControl(*window), "Text2");
  EXPECT_EQ(hintLineText(), SearchHintText);  // Text2 has a list too
  EXPECT_EQ(window->acceptedKeys, std::vector<std::string>{"00052"});
  EXPECT_EQ(window->acceptedNames, QStringList{"ROSSINI LUCA"});
  EXPECT_EQ(messages.beeps(), 0);
}

TEST_F(NameFieldsTest, EachKindOfFieldOpensItsOwnList) {
  const struct {
    const char* field;
    const char* window;
  } cases[] = {{"Text1", "ricerca2"}, {"Text2", "ricerca3"}, {"controp(1)", "ricerca5"}, {"text17", "ricercab"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    modals.expect(c.window, [](Form& list) { pressKey(list, "List1", Qt::Key_Return); });
    pressF5(*window, c.field);
    EXPECT_FALSE(window->text(c.field).isEmpty());
    window->setText(c.field, "");
  }
  EXPECT_EQ(modals.seen(), (QStringList{"ricerca2", "ricerca3", "ricerca5", "ricercab"}));
  // The asset field loads what was chosen at once; the file is closed again.
  EXPECT_EQ(window->afterLookup, QStringList{"FURGONE"});
  EXPECT_FALSE(workingContext().isOpen<AssetRecord>());
}

TEST_F(NameFieldsTest, EscInTheListLeavesTheFieldEmptyAndLeavingItIsAccepted) {
  modals.expect("ricerca2", [](Form& list) {
    pressKey(list, "List1", Qt::Key_Down);
    pressKey(list, "List1", Qt::Key_Escape);
  });
  typeText(*window, "Text1", "ROS");
  pressF5(*window, "Text1");
  EXPECT_EQ(window->text("Text1"), "");
  leaveField(*window, "Text1");
  EXPECT_EQ(focusedControl(*window), "Text2");
  EXPECT_EQ(messages.beeps(), 0);
  EXPECT_TRUE(window->acceptedKeys.empty());
}

TEST_F(NameFieldsTest, LeavingANameFieldAcceptsOnlyANameOfItsKind) {
  // A refused name keeps the focus and says why; an accepted one passes in silence.
  const struct {
    const char* field;
    const char* text;
    const char* refusal;  // nullptr: accepted
  } cases[] = {
      {"Text1", "ROSSI MARIO", nullptr},
      {"Text1", "ROS", "\"ROS\" non è un cliente del piano dei conti"},  // a supplier
      {"Text1", "NESSUNO", "\"NESSUNO\" non è un cliente del piano dei conti"},  // not in the chart
      {"Text1", "rossi mario", nullptr},  // a customer's name in any letter case
      {"Text1", "ros", "\"ros\" non è un cliente del piano dei conti"},  // a supplier's, in other letters
      {"Text1", "ROSSI", "\"ROSSI\" non è un cliente del piano dei conti"},  // a beginning is no name
      {"Text2", "ROS", nullptr},
      {"Text2", "RUSSO", "\"RUSSO\" non è un fornitore del piano dei conti"},
      {"controp(0)", "SPESE VARIE", nullptr},
      {"controp(0)", "spese varie", nullptr},  // an account's name in any letter case too
      {"controp(0)", "CLIENTI", "\"CLIENTI\" non è un conto del piano dei conti"},  // a group
      {"text17", "PC UFFICIO", nullptr},
      {"text17", "CAMION", "\"CAMION\" non è un bene dell'archivio dei beni ammortizzabili"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " holding " + c.text);
    focusControl(*window, c.field);
    window->setText(c.field, c.text);
    messages.clear();
    leaveField(*window, c.field);
    const bool accepted = c.refusal == nullptr;
    EXPECT_EQ(focusedControl(*window) == c.field, !accepted);
    EXPECT_EQ(messages.beeps(), accepted ? 0 : 1);
    EXPECT_EQ(messages.prompts(), accepted ? QStringList() : QStringList{QString::fromUtf8(c.refusal)});
    // An accepted name stays as the chart spells it.
    if (accepted) {
      EXPECT_EQ(window->text(c.field), QString::fromUtf8(c.text).toUpper());
    }
    window->setText(c.field, "");
  }
  EXPECT_FALSE(workingContext().isOpen<AssetRecord>());
}

TEST_F(NameFieldsTest, ANameLongerThanTheIndexIsFoundWhole) {
  const QString north = "SOCIETA COOPERATIVA AGRICOLA DEL NORD";
  const QString south = "SOCIETA COOPERATIVA AGRICOLA DEL SUD";
  addEntries({{north, "c"}, {south, "c"}});  // keys 00059 and 00060
  std::string key;
  EXPECT_EQ(CheckNameField(south, NameKind::Customer, &key), Lookup::Found);
  EXPECT_EQ(key, "00060");
  EXPECT_EQ(storedRecord(findChartName(south)).AccountName, south);
  EXPECT_EQ(CheckNameField(north, NameKind::Customer, &key), Lookup::Found);
  EXPECT_EQ(key, "00059");
  EXPECT_EQ(CheckNameField("SOCIETA COOPERATIVA AGRICOLA DEL CENTRO", NameKind::Customer), Lookup::NotFound);
  EXPECT_EQ(CheckNameField("", NameKind::Customer), Lookup::Found);
}

} // namespace
} // namespace zenfo::test
