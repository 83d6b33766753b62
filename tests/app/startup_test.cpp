// The main window's load against an installation as zenfo-install-data lays it out.
#include "app/Splash.h"
#include "app/program_end.h"
#include "app/program_hooks.h"
#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/ui/forms/theme.h"
#include "common/globals.h"
#include "common/print_parameters.h"
#include "common/records/table.h"
#include "common/report/report_settings.h"
#include "platform/os_info.h"
#include "shell/shell_hooks.h"
#include "shell/ui/window_parameters.h"
#include "startup_fixture.h"
#include "isam/isam.h"
#include "support/scoped_handler.h"

#include "common/share_probe.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <stdexcept>

namespace zenfo::test {
namespace {

// Visibility is asked relative to the main window, so the answer holds even if that window is not
// on screen itself. A part that is not found counts as not shown.
bool partShown(MDIForm1& main, const char* name) {
  QWidget* part = main.findChild<QWidget*>(QLatin1String(name));
  return part && part->isVisibleTo(&main);
}

// Whether the themed windows get a picture now.
bool themeGiven() {
  // A fresh widget is themed and its window brush examined: without a theme picture the brush has
  // no texture, so the pixmap is null.
  QWidget probe;
  ApplyWindowTheme(&probe);
  return !probe.palette().window().texture().isNull();
}

// Lists paths, not contents, of everything below the folder, hidden entries included. They are
// sorted because the iterator promises no order and two lists are compared with each other.
QStringList entriesUnder(const QString& folder) {
  QStringList entries;
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) entries << it.next();
  entries.sort();
  return entries;
}

// The box a load shows when the test has registered no company choice; the start still ends as
// Running, so many tests expect exactly this message.
const ShownMessage noCompanyChoice{NoCompanyChoiceText, 48, "ATTENZIONE"};

TEST_F(StartupTest, AFreshInstallationOpensItsFilesAndReachesTheCompanyChoice) {
  install();
  Splash::showOnScreen();
  ASSERT_NE(findOpenWindow("Splash"), nullptr);
  // These checks run while load() is still under way, from the script that answers the modal
  // window. They see the state midway, which the checks after load() could not tell.
  registerCompanyChoice([this] {
    // What the choice finds: the global files open, "param" closed again, the main window up
    // and the splash gone.
    EXPECT_TRUE(workingContext().isOpen<CompanyRecord>());
    EXPECT_TRUE(workingContext().isOpen<VatCodeRecord>());
    EXPECT_FALSE(workingContext().isOpen<ParamRecord>());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(findOpenWindow("Splash"), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  });

  EXPECT_EQ(load(), LoadOutcome::Running);

  EXPECT_EQ(shownWindows, QStringList{"SCELTA"});
  EXPECT_TRUE(messages.shown().empty()) << messages.prompts().join('|').toStdString();
  EXPECT_EQ(DataPath, programPath());
  EXPECT_EQ(TodayText, "15/05/2016");
  for (const char* folder : {"Temp", "Immagini", "Spesometro", "CU2015", "CU2015/Dati"})
    EXPECT_TRUE(QDir(file(folder)).exists()) << folder;
  EXPECT_EQ(OSName, GetWindowsName());
  // The build number that load() passes by default ends up here unchanged.
  EXPECT_EQ(ExchangeText, "19045");
  EXPECT_EQ(UserName, "amministratore");
  EXPECT_EQ(EuroMode, 1);
  EXPECT_DOUBLE_EQ(LireEuroRate, 1936.27);

  // The installation's parameters, applied.
  EXPECT_EQ(ParamReadRecord.ParamsInitialized, 1);
  EXPECT_TRUE(partShown(*main, "Picture5"));
  EXPECT_TRUE(partShown(*main, "XPPanel3"));
  EXPECT_EQ(mainWindowBackgroundColour(*main), QColor(0xAB, 0xAB, 0xAB));
  EXPECT_TRUE(mainWindowShowsBackgroundPicture(*main));
  EXPECT_TRUE(themeGiven());
  EXPECT_EQ(ThemeIndex, 1);
  EXPECT_EQ(PrintFontName, "Courier New");
  EXPECT_EQ(PrintFontSize, 10);
  EXPECT_EQ(LinesPerPage, 65);
  EXPECT_EQ(TopMargin, "10mm");
  EXPECT_EQ(LeftMargin, "10mm");
  EXPECT_EQ(PrintOrientation, 0);
  EXPECT_EQ(PreviewZoom, "100");
}

// The refusal looks at the first character and not at the size of the number: 2600 is refused
// although it is smaller than 7601, which is accepted.
TEST_F(StartupTest, BuildsBeginningWithTwoAreRefusedBeforeAnyFileIsOpened) {
  install();
  for (const QString build : {"22631", "2600"}) {
    // Each round needs its own restart, since a refused start leaves the end request and its
    // message behind.
    restart();
    EXPECT_EQ(load(build), LoadOutcome::Ended) << build.toStdString();
    EXPECT_TRUE(programEndRequested());
    EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{IncompatibleSystemText, 16, "ATTENZIONE"}}));
    EXPECT_TRUE(IncompatibleSystemText.startsWith(
        "Si sta tentando di eseguire un software non compatibile  con il sistema operativo installato. "));
    EXPECT_FALSE(workingContext().isOpen<CompanyRecord>());
    // The load creates Temp on a start that goes through, so its absence shows that the refusal
    // came before any folder was made.
    EXPECT_FALSE(QDir(file("Temp")).exists());
    EXPECT_FALSE(main->isVisible());
  }
  // A build of 256 blanks does not begin with a 2 either, and is let through.
  for (const QString& build : QStringList{"19045", "7601", QString(256, u' ')}) {
    restart();
    EXPECT_EQ(load(build), LoadOutcome::Running) << build.toStdString();
    EXPECT_EQ(messages.shown(), std::vector<ShownMessage>{noCompanyChoice});
    EXPECT_TRUE(workingContext().isOpen<CompanyRecord>());
  }
}

// The data folder on an sshfs share (the system's mount table stood in for): the program says why
// and ends before it opens any file.
TEST_F(StartupTest, ADataFolderOnAShareThatKeepsNoLocksEndsTheProgramBeforeAnyFileIsOpened) {
  install();
  // Symbolic links are resolved so that the path written into the mount table is the real one,
  // even where the temporary folder is reached through a link.
  const QString folder = QDir(programPath()).canonicalPath();
  setMountTableReader([folder] {
    // Both mount points contain the data folder, the root on ext4 and the folder itself on sshfs.
    // The program has to go by the deeper one; judging by the root would let the start continue.
    return "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n40 22 0:50 / " + folder +
           " rw,nosuid - fuse.sshfs studio@server:/dati rw,user_id=1000\n";
  });
  EXPECT_EQ(load(), LoadOutcome::Ended);
  // Stops the test here if the count is wrong, because the lines below index the first message.
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].style, 16);
  EXPECT_EQ(messages.shown()[0].title, "ATTENZIONE");
  EXPECT_TRUE(messages.shown()[0].prompt.startsWith("La cartella dei dati ")) << messages.shown()[0].prompt.toStdString();
  EXPECT_TRUE(messages.shown()[0].prompt.contains("sshfs"));
  EXPECT_FALSE(workingContext().isOpen<CompanyRecord>());
  EXPECT_FALSE(main->isVisible());
  EXPECT_TRUE(programEndRequested());
}

// A companies file that does not open ends the program after one box: the system's name of the
// failure, its numbers, why and what to do, and that the program cannot go on; where the file is
// missing, as on a server not reached, also where to look.
TEST_F(StartupTest, ACompaniesFileThatDoesNotOpenShowsOneBoxWithItsCauseThenTheEnd) {
  const struct {
    const char* what;
    int16_t status;  // 0: the files removed
    const char* heading;
    QString ending;
  } cases[] = {
      // A data folder the program may not write in, as the engine says it.
      {"a read-only data folder", isam::IoError, "ERRORE DISCO", CannotGoOnText},
      {"a damaged file", isam::Corrupt, nullptr, CannotGoOnText},
      {"the files missing", 0, "ERRORE DOS", NoCompaniesFileText},
  };
  install();
  // The case that removes files must stay last: install() runs once, before the loop, and nothing
  // puts the files back.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    processEvents();  // each start an action of its own
    // The log of the previous round is removed, so that finding it after the load proves this
    // round wrote it.
    QFile::remove(file("--.isx"));
    if (c.status == 0) {
      for (const char* ext : {"ISD", "ISF", "ISM"}) ASSERT_TRUE(QFile::remove(file(QStringLiteral("dataz.") + ext)));
    }
    // The fault lasts for one round. With a status it makes the opening of "dataz" fail; with
    // status 0 `opens` is false and the removed files cause the failure.
    const ScopedHandler fault{records::setReadFault,
                              records::ReadFault{.status = c.status, .file = "dataz", .opens = c.status != 0}};

    EXPECT_EQ(load(), LoadOutcome::Ended);

    ASSERT_EQ(messages.shown().size(), 1u);
    const ShownMessage& box = messages.shown()[0];
    EXPECT_EQ(box.title, "Errore durante operazione sugli archivi");
    // The damaged file has no heading of its own to check, hence the null in its case.
    if (c.heading) {
      EXPECT_TRUE(box.prompt.startsWith(QString::fromLatin1(c.heading) + "\r\r")) << box.prompt.toStdString();
    }
    // Status 0 is only this table's sign for removed files; the reason expected in the box is the
    // one for FileMissing.
    for (const QString& part : {QStringLiteral("apertura file"), QStringLiteral("azienda"), QStringLiteral("113"),
                                archiveFailureReason(c.status == 0 ? int16_t(isam::FileMissing) : c.status)})
      EXPECT_TRUE(box.prompt.contains(part)) << part.toStdString() << " in " << box.prompt.toStdString();
    EXPECT_TRUE(box.prompt.endsWith("\r\r" + c.ending)) << box.prompt.toStdString();
    // Before any company is chosen the failure is logged in the data directory itself.
    EXPECT_TRUE(QFile::exists(file("--.isx")));
    EXPECT_FALSE(workingContext().isOpen<CompanyRecord>());
    EXPECT_FALSE(workingContext().isOpen<VatCodeRecord>());
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(programEndRequested());
  }
}

// ParamsInitialized decides it: at 0 the start writes its values into the record and sets it to 1,
// and from then on the record is left as it stands.
TEST_F(StartupTest, FirstStartWritesItsValuesOnceAndTheSecondChangesNothing) {
  install();
  ParamRecord first = storedParameters();
  ASSERT_EQ(first.ParamsInitialized, 0);
  // Everything the start might switch on is stored as 0, so that a 1 found afterwards can only
  // have been written by the load.
  first.ShowToolbar = 0;
  first.ShowStatusBar = 0;
  first.ShowBackgroundPicture = 0;
  first.ThemeIndex = 0;
  first.BackgroundColor = 0x00FF8040;
  storeParameters(first);

  EXPECT_EQ(load(), LoadOutcome::Running);

  // Starts from the stored record and changes just the four fields the first start writes.
  // ShowStatusBar stays 0, and the colour stays as stored.
  ParamRecord expected = first;
  expected.ParamsInitialized = 1;
  expected.ShowToolbar = 1;
  expected.ShowBackgroundPicture = 1;
  expected.ThemeIndex = 1;
  EXPECT_EQ(storedParameters(), expected);
  EXPECT_EQ(ParamReadRecord, expected);
  // The status bar and the colour follow the record as first read; the rest the values written.
  EXPECT_FALSE(partShown(*main, "XPPanel3"));
  // The stored colour keeps red in its lowest byte: 0x00FF8040 gives red 0x40, green 0x80 and blue
  // 0xFF.
  EXPECT_EQ(mainWindowBackgroundColour(*main), QColor(0x40, 0x80, 0xFF));
  EXPECT_TRUE(partShown(*main, "Picture5"));
  EXPECT_TRUE(mainWindowShowsBackgroundPicture(*main));
  EXPECT_TRUE(themeGiven());

  // The dump is taken after the first start, so the comparison below covers the second start
  // alone.
  const std::vector<std::string> afterFirst = paramDump();
  restart();
  EXPECT_EQ(load(), LoadOutcome::Running);
  EXPECT_EQ(paramDump(), afterFirst);
}

TEST_F(StartupTest, PrintSettingsComeFromTheRecordAsTheyStand) {
  install();
  ParamRecord params = storedParameters();
  // Marks the record as already initialized; otherwise the load would turn the zeros for toolbar,
  // picture and theme below into ones.
  params.ParamsInitialized = 1;
  params.TopMarginMm = 12;
  params.LeftMarginMm = 0;
  params.PrintFontSizeParam = 9;
  params.LinesPerPageParam = 0;
  params.PrintOrientation = 1;
  params.PreviewZoom = "75";
  params.ShowToolbar = 0;
  params.ShowBackgroundPicture = 0;
  params.ThemeIndex = 0;
  storeParameters(params);
  const std::vector<std::string> before = paramDump();

  EXPECT_EQ(load(), LoadOutcome::Running);

  EXPECT_EQ(TopMargin, "12mm");
  EXPECT_EQ(LeftMargin, "0mm");
  // Margins are written as they are, without a lower limit: 0 gives "0mm" and -5 gives "-5mm".
  EXPECT_EQ(marginText(-5), "-5mm");
  EXPECT_EQ(PrintFontSize, 9);
  EXPECT_EQ(LinesPerPage, 0);  // no default takes the place of a 0
  EXPECT_EQ(PrintOrientation, 1);
  EXPECT_EQ(PreviewZoom, "75");
  EXPECT_FALSE(partShown(*main, "Picture5"));
  EXPECT_FALSE(mainWindowShowsBackgroundPicture(*main));
  EXPECT_FALSE(themeGiven());
  EXPECT_EQ(paramDump(), before);
}

// The replacement font holds for the session only, and the record keeps the name the user chose.
// When Courier New is missing too, that name stays in use and a notice is shown before the company
// choice is looked for.
TEST_F(StartupTest, AMissingPrintFontBecomesCourierNewOrIsWarnedOfAndTheStartGoesOn) {
  install();
  ParamRecord params = storedParameters();
  params.PrintFontParam = "Carattere Inesistente";
  storeParameters(params);

  EXPECT_EQ(load(), LoadOutcome::Running);
  EXPECT_EQ(PrintFontName, "Courier New");
  EXPECT_EQ(storedParameters().PrintFontParam, "Carattere Inesistente");
  EXPECT_EQ(messages.shown(), std::vector<ShownMessage>{noCompanyChoice});

  // A system with neither font.
  restart();
  // Has to be set before load(), which copies it into its options. It answers no for every font,
  // Courier New included.
  fontPresence = [](const QString&) { return false; };
  EXPECT_EQ(load(), LoadOutcome::Running);
  EXPECT_EQ(PrintFontName, "Carattere Inesistente");
  EXPECT_EQ(messages.shown(),
            (std::vector<ShownMessage>{{PrintFontMissingText, 64, "ATTENZIONE"}, noCompanyChoice}));
  EXPECT_TRUE(main->isVisible());
}

TEST_F(StartupTest, TheDiaryOpensAfterTheChoiceOnlyWhenTheParametersAskForIt) {
  install();
  // Registered once for both rounds, because the registration outlasts restart(). The company
  // choice is registered in each round, since the script expected for it answers one showing.
  replaceWindowRegistration({"v1", "AGENDA", OpenMode::Child,
      [this] { return new StandInWindow("AGENDA", [this](StandInWindow&) { shownWindows << "AGENDA"; }); }});
  ParamRecord params = storedParameters();
  for (const int16_t atStart : {1, 0}) {
    restart();
    params.ShowAgendaAtStart = atStart;
    // `params` was read before any start, so each round also puts ParamsInitialized back to its
    // installed value and runs as a first start.
    storeParameters(params);
    registerCompanyChoice();
    EXPECT_EQ(load(), LoadOutcome::Running);
    EXPECT_EQ(shownWindows, atStart ? QStringList({"SCELTA", "AGENDA"}) : QStringList({"SCELTA"}));
    if (atStart) {
      Form* diary = findOpenWindow("AGENDA");
      ASSERT_NE(diary, nullptr);
      // A child window sits inside a QMdiSubWindow, which leads to the area it was opened in; this
      // shows the diary belongs to the new main window and not to the one before the restart.
      auto* sub = qobject_cast<QMdiSubWindow*>(diary->parentWidget());
      ASSERT_NE(sub, nullptr);
      EXPECT_EQ(sub->mdiArea(), main->mdiArea());
    }
  }
}

TEST_F(StartupTest, ClosingTheChoiceEndsTheProgramWithoutTheDiary) {
  install();
  // The hooks must be in place before the load, because the choice below ends the program through
  // them.
  installProgramHooks();
  ParamRecord params = storedParameters();
  // The diary is asked for, so its absence from shownWindows is due to the end of the program and
  // not to the parameter.
  params.ShowAgendaAtStart = 1;
  storeParameters(params);
  replaceWindowRegistration({"v1", "AGENDA", OpenMode::Child,
      [this] { return new StandInWindow("AGENDA", [this](StandInWindow&) { shownWindows << "AGENDA"; }); }});
  registerCompanyChoice([] { currentShellHooks().endProgram(); });

  EXPECT_EQ(load(), LoadOutcome::Ended);

  EXPECT_EQ(shownWindows, QStringList{"SCELTA"});
  EXPECT_FALSE(workingContext().isOpen<CompanyRecord>());
  EXPECT_FALSE(workingContext().isOpen<VatCodeRecord>());
  EXPECT_FALSE(QFile::exists(file("www")));
}

TEST_F(StartupTest, AFailureOfTheChoiceEndsTheProgramSayingWhatFailed) {
  install();
  // Registered directly and without a modal script: the window throws in its load step, so it is
  // never shown for a script to answer.
  replaceWindowRegistration({"a1", "SCELTA", OpenMode::Modal,
      [] {
        return new StandInWindow("SCELTA", [](StandInWindow&) { throw std::runtime_error("archivio illeggibile"); });
      }});

  EXPECT_EQ(load(), LoadOutcome::Ended);

  // The exception does not escape load(); its text goes into one box with an empty title, and the
  // start ends in the ordinary way.
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{startFailureText("archivio illeggibile"), 16, ""}}));
  EXPECT_TRUE(programEndRequested());
  EXPECT_FALSE(workingContext().isOpen<CompanyRecord>());
}

TEST_F(StartupTest, AnRrNamingNoFolderStopsAtTheCompaniesFileAndWritesNothing) {
  install();
  writeTextFile("rr", "manca/\r\n");
  // Listed after "rr" is written, so that file is in both lists and any other difference comes
  // from the load.
  const QStringList before = entriesUnder(programPath());

  EXPECT_EQ(load(), LoadOutcome::Ended);

  // The line end is dropped and the rest is taken relative to the program folder, even though no
  // such folder exists.
  EXPECT_EQ(DataPath, programPath() + "manca/");
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_TRUE(messages.shown()[0].prompt.endsWith(NoCompaniesFileText));
  EXPECT_EQ(entriesUnder(programPath()), before);
}

TEST_F(StartupTest, AGarbledRrIsReadAsTheProgramFolderAndLeftAlone) {
  install();
  const char garbled[] = "\xff\xfe\x00\x01/srv/zenfo\x07/\r\n";
  // The bytes contain a zero, so the length is given explicitly; without it the array would stop
  // after two bytes. The 1 taken off is the literal's closing zero.
  const QByteArray bytes(garbled, sizeof garbled - 1);
  writeTextFile("rr", bytes);

  EXPECT_EQ(load(), LoadOutcome::Running);

  EXPECT_EQ(DataPath, programPath());
  EXPECT_TRUE(workingContext().isOpen<CompanyRecord>());
  QFile rr(file("rr"));
  ASSERT_TRUE(rr.open(QIODevice::ReadOnly));
  // Compared byte for byte, since the start must ignore the unusable content without rewriting the
  // file.
  EXPECT_EQ(rr.readAll(), bytes);
}

} // namespace
} // namespace zenfo::test
