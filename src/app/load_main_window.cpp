#include "app/load_main_window.h"

#include "common/data_path.h"
#include "app/program_end.h"
#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/file_replacement.h"
#include "common/program_release.h"
#include "common/ui/forms/window_commands.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/installation_settings.h"
#include "common/message.h"
#include "common/param_file.h"
#include "common/print_parameters.h"
#include "common/record_images.h"
#include "common/records/file_table.h"
#include "common/share_probe.h"
#include "common/startup_services.h"
#include "common/working_context.h"
#include "isam/isam.h"
#include "platform/os_info.h"
#include "shell/ui/MDIForm1.h"
#include "shell/ui/window_parameters.h"

#include <QGuiApplication>
#include <exception>

namespace zenfo {

namespace {

// Positions of the start-up's keyed-file calls in their reports.
constexpr int16_t CompaniesOpenPosition = 113;
constexpr int16_t CompaniesArchive = 3;
constexpr int16_t VatCodesOpenPosition = 112;
constexpr int16_t ParamOpenPosition = 109;
constexpr int16_t ParamReadPosition = 110;
constexpr int16_t ParamFirstRunWritePosition = 13119;
constexpr int16_t ParamFirstRunReadPosition = 13129;
constexpr int16_t ParamClosePosition = 111;

// Until the main window shows, a step that fails is passed over and the load goes on: the
// files' statuses are reported by their own calls.
template <class Step>
void skippingFailure(Step&& step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

// The first start of an installation turns on the toolbar, the background picture and the
// first theme, once: the flag keeps later starts from writing again.
void writeFirstRunParameters() {
  ParamRecord& parameters = workingContext().editParameters();
  parameters.ParamsInitialized = 1;
  parameters.ShowToolbar = 1;
  parameters.ShowBackgroundPicture = 1;
  parameters.ThemeIndex = 1;
  writeParamRecord(CopyParamRecord(ParamReadRecord), ParamFirstRunWritePosition, ParamFirstRunReadPosition);
}

void loadParameters(MDIForm1& main) {
  workingContext().editParameters() = ParamRecord{};
  workingContext().openPlain<ParamRecord>(ParamOpenPosition);
  readParamRecord(ParamReadPosition);
  // The status bar and the colour follow the record as first read; the first-run values do
  // not touch them.
  applyStatusBarAndBackgroundColour(main, ParamReadRecord);
  if (ParamReadRecord.ParamsInitialized == 0) writeFirstRunParameters();
  workingContext().close<ParamRecord>(ParamClosePosition);

  applyToolbarAndPictures(main, ParamReadRecord);
  applyPrintParameters(ParamReadRecord);
  AutoCompleteParam = ParamReadRecord.AutoCompleteParam == 1;
  EuroMode = 1;
  SelectedPartyName.clear();
}

bool refusedBuild(const QString& build) { return build.startsWith(u'2'); }

} // namespace

QString startFailureText(const QString& detail) {
  return QStringLiteral("Errore durante l'avvio del programma: ") + detail +
         QStringLiteral(". Il programma verrà chiuso.");
}

QString companiesFileFailureEnding(isam::Status status) {
  return status == isam::FileMissing ? NoCompaniesFileText : CannotGoOnText;
}

LoadOutcome loadMainWindow(MDIForm1& main, const StartupOptions& options) {
  // On Linux the system's name is never "Vista", so the menus keep every display option.
  OSName = GetWindowsName();
  ExchangeText = options.readWindowsBuild ? options.readWindowsBuild() : ReadWindowsBuild();
  if (refusedBuild(ExchangeText)) {
    ShowMessage(IncompatibleSystemText, 16, QStringLiteral("ATTENZIONE"));
    endProgram();
    return LoadOutcome::Ended;
  }

  ProgramPath = withTrailingSlash(options.programFolder);
  workingContext().setDataPath(ProgramPath);
  skippingFailure([] { workingContext().setDataPath(dataPathFor(ProgramPath)); });
  Hourglass hourglass;
  TodayText = currentDate().toString(QStringLiteral("dd/MM/yyyy"));
  // The help file is looked for where it is when the operator asks for it (platform/help_file.h).
  LireEuroRate = 1936.27;
  skippingFailure([] { MakeDataFolders(); });
  // A share that keeps no record locks between workstations would lose registrations without a
  // word: the program does not start on one it can see is such.
  if (const std::optional<QString> unsafe = unsafeShareReason(DataPath)) {
    hourglass.restore();
    ShowMessage(*unsafe, 16, QStringLiteral("ATTENZIONE"));
    endProgram();
    return LoadOutcome::Ended;
  }
  loadDataFilePassword(ProgramPath);
  // A restore or a rebuild killed while it swapped the files is finished or undone before any
  // file is read; one that cannot be yet is said, its companies refused by the company choice
  // until it is settled at a later start, backup or restore.
  if (const std::optional<QString> unsettled = settleLeftOverWork(DataPath)) {
    hourglass.restore();
    ShowMessage(*unsettled, 48, QStringLiteral("Attenzione"));
  }

  if (const isam::Status opened = workingContext().openQuietly<CompanyRecord>(); opened != 0) {
    hourglass.restore();
    ReportArchiveError(opened, OpOpen, CompaniesArchive, CompaniesOpenPosition, companiesFileFailureEnding(opened));
    endProgram();
    return LoadOutcome::Ended;
  }
  // The data folder is the installation's (its companies file opened): a workstation not yet
  // upgraded is told that a newer release has worked on it; one that is leaves its mark there for
  // the others.
  if (const QString newer = newerReleaseNotice(DataPath); !newer.isEmpty()) {
    hourglass.restore();
    ShowMessage(newer, 48, QStringLiteral("Attenzione"));
  } else if (QString markError; !markRelease(DataPath, markError)) {
    // Without the mark the older workstations only miss the advice to upgrade: nothing stops.
    qWarning("%s", qUtf8Printable(markError));
  }
  workingContext().openPlain<VatCodeRecord>(VatCodesOpenPosition);
  skippingFailure([&main] { loadParameters(main); });

  try {
    checkPrintFont(options.fontPresence);

    hourglass.restore();
    UserName = QStringLiteral("amministratore");
    showMainWindow(main);
    if (Form* splash = findOpenWindow(QStringLiteral("Splash"))) splash->unload();

    if (!openRegisteredWindow(QStringLiteral("SCELTA"), OpenMode::Modal))
      ShowMessage(NoCompanyChoiceText, 48, QStringLiteral("ATTENZIONE"));
    if (programEndRequested()) return LoadOutcome::Ended;

    if (ParamReadRecord.ShowAgendaAtStart == 1) {
      Hourglass diaryHourglass;
      openProgramWindow(QStringLiteral("AGENDA"), OpenMode::Child);
    }
  } catch (const std::exception& failure) {
    hourglass.restore();
    ShowMessage(startFailureText(QString::fromLocal8Bit(failure.what())), 16, QString());
    endProgram();
    return LoadOutcome::Ended;
  }
  return programEndRequested() ? LoadOutcome::Ended : LoadOutcome::Running;
}

} // namespace zenfo
