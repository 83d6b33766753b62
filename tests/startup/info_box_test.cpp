// The three information boxes and their flag files.
#include "startup_test.h"

#include "common/forms/twips.h"
#include "common/whole_file.h"
#include "platform/desktop.h"
#include "startup/ui/INFO5.h"
#include "startup/ui/SUGGER10.h"
#include "startup/ui/SUGGER9.h"

#include <cerrno>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTextEdit>

namespace zenfo::test {
namespace {

class InfoBoxTest : public StartupTest {
 protected:
  static QByteArray flagContent(const QString& flag) {
    QFile file(DataPath + flag);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
  }
  static void showSugger10() { ShowInfoBoxUnlessSuppressed([] { return new SUGGER10; }, SUGGER10::FlagFile); }
};

TEST_F(InfoBoxTest, OnlyAFirstValueOfNSuppressesABox) {
  struct Case {
    const char* what;
    std::optional<QByteArray> content;  // nothing: no file
    bool suppressed;
  };
  const Case cases[] = {
      {"as the box writes it", "n\r\n", true},
      {"n and more after a comma", "n,altro\r\n", true},
      {"n in quotes", "\"n\"\r\n", true},
      {"no line end", "n", true},
      {"no file", std::nullopt, false},
      {"upper case", "N\r\n", false},
      {"no", "no\r\n", false},
      {"empty", "", false},
      {"an empty first line", "\r\nn\r\n", false},
      {"binary garbage", QByteArray("\xff\xfe\x00n", 4) + QByteArray(50000, '\x01'), false},
  };
  for (const Case& c : cases) {
    QFile::remove(DataPath + SUGGER10::FlagFile);
    if (c.content) writeDataFile(SUGGER10::FlagFile, *c.content);
    EXPECT_EQ(infoBoxSuppressed(SUGGER10::FlagFile), c.suppressed) << c.what;
  }
  // A flag that cannot be read at all (a folder in its place) shows the box too.
  QFile::remove(DataPath + SUGGER10::FlagFile);
  ASSERT_TRUE(QDir(DataPath).mkdir(SUGGER10::FlagFile));
  EXPECT_FALSE(infoBoxSuppressed(SUGGER10::FlagFile));
}

TEST_F(InfoBoxTest, TickingTheBoxBeforeOkWritesItsFlagAndTheBoxShowsNoMore) {
  modals.expect("SUGGER10", [](Form& box) { click(box, "command1"); });  // not ticked
  showSugger10();
  EXPECT_EQ(flagContent(SUGGER10::FlagFile), "(none)");

  modals.expect("SUGGER10", [](Form& box) {  // ticked, then closed by its close box
    box.setChecked("Check1", true);
    box.close();
  });
  showSugger10();
  EXPECT_EQ(flagContent(SUGGER10::FlagFile), "(none)");

  modals.expect("SUGGER10", [](Form& box) {
    box.setChecked("Check1", true);
    click(box, "command1");
  });
  showSugger10();
  EXPECT_EQ(flagContent(SUGGER10::FlagFile), "n\r\n");
  showSugger10();  // nothing shows
  EXPECT_EQ(modals.seen().size(), 3);
}

// The box would come back at the next start: the operator is told which file was not written.
TEST_F(InfoBoxTest, AFlagThatCannotBeWrittenIsToldAndClosesTheBoxAllTheSame) {
  ASSERT_TRUE(QDir(DataPath).mkdir(SUGGER10::FlagFile));
  modals.expect("SUGGER10", [](Form& box) {
    box.setChecked("Check1", true);
    click(box, "command1");
  });
  showSugger10();
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].prompt, fileWriteFailure(DataPath + SUGGER10::FlagFile, EISDIR));
  EXPECT_EQ(messages.shown()[0].style, 16);
  EXPECT_EQ(findOpenWindow("SUGGER10"), nullptr);
}

TEST_F(InfoBoxTest, TheBoxesShowTheirNotices) {
  const auto lines = [](const QString& notice) { return notice.split("\r\n"); };
  const QStringList sugger9 = lines(SUGGER9::notice());
  ASSERT_EQ(sugger9.size(), 19);  // 18 lines, each ended
  EXPECT_EQ(sugger9.first(), "CERTIFICAZIONE UNICA 2015");
  EXPECT_EQ(sugger9[16], "Per la Certificazione Unica 2015 è presente la relativa voce nel menù "
                         "Contabilità\\Ritenute acconto, con le");
  EXPECT_EQ(sugger9.last(), "");
  const QStringList sugger10 = lines(SUGGER10::notice());
  ASSERT_EQ(sugger10.size(), 13);
  EXPECT_EQ(sugger10[2], "E' stata inserito un registro iva sezionale separato. Questa possibilità");
  EXPECT_EQ(sugger10[8], "\"Registra in registro sezionale separato\".");

  struct Layout {
    QString name;
    FormFactory make;
    QSize size;
    QString title;
    QString notice;
  };
  const Layout layouts[] = {
      {"SUGGER9", [] { return new SUGGER9; }, {10290, 5475}, "Informazioni upgrade", SUGGER9::notice()},
      {"SUGGER10", [] { return new SUGGER10; }, {8190, 4965}, "Informazioni upgrade", SUGGER10::notice()},
      {"INFO5", [] { return new INFO5; }, {10515, 6945}, "", QString()},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name.toStdString());
    modals.expect(l.name, [&](Form& box) {
      EXPECT_EQ(box.size(), twipsToPixels(l.size));
      EXPECT_EQ(box.windowTitle(), l.title);
      EXPECT_EQ(box.text("command1"), "OK");
      EXPECT_EQ(box.text("Check1"), "Non mostrare più in futuro");
      EXPECT_FALSE(box.isChecked("Check1"));
      if (box.has("Text1")) {
        auto* text = box.control<QTextEdit>("Text1");
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->isReadOnly());
        EXPECT_EQ(text->toPlainText(), QString(l.notice).replace("\r\n", "\n"));
      }
      click(box, "command1");
    });
    showModal(l.make());
  }
}

TEST_F(InfoBoxTest, ClickingThePictureOpensTheMakersSite) {
  QList<QUrl> opened;
  const ScopedHandler opener{setDesktopOpener, [&](const QUrl& url) {
                               opened << url;
                               return false;  // a failure says nothing and the box stays
                             }};
  modals.expect("INFO5", [](Form& box) {
    EXPECT_EQ(box.control<QLabel>("Image1")->pixmap().size(), QSize(700, 400));
    click(box, "Image1");
    EXPECT_FALSE(box.isClosed());
    click(box, "command1");
  });
  ShowInfoBoxUnlessSuppressed([] { return new INFO5; }, INFO5::FlagFile);
  EXPECT_EQ(opened, QList<QUrl>{QUrl(MakerWebSite)});
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(InfoBoxTest, AGarbledFlagFileNeitherStopsNorChangesTheChoice) {
  writeDataFile(SUGGER9::FlagFile, "n\r\n");
  writeDataFile(SUGGER10::FlagFile, QByteArray("\x00\x01garbage", 9));
  writeDataFile(INFO5::FlagFile, "");
  QPointer<Form> choice = openChoice();
  pickCompany(*choice, ModelCompany);
  expectInfoBoxes({"SUGGER10", "INFO5"});
  click(*choice, "command1");
  EXPECT_TRUE(isClosed(choice));
  EXPECT_EQ(CompanyCode, ModelCode);
  EXPECT_TRUE(workingContext().isOpen<AccountRecord>());
  EXPECT_TRUE(messages.shown().empty());
  // The operator's files are left as they were.
  EXPECT_EQ(flagContent(SUGGER10::FlagFile), QByteArray("\x00\x01garbage", 9));
  EXPECT_EQ(flagContent(INFO5::FlagFile), "");
}

} // namespace
} // namespace zenfo::test
