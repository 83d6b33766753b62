/*
 * Turns the stored parameter record into the values a settings window edits, and back, and saves
 * them without losing what other workstations saved meanwhile. A save checks the values, builds
 * the record as typed, writes it in one unit of work and reads it back. The settings in force are
 * then taken from the record read back, and the network choice is written last, outside that unit.
 */
#include "archives/management_parameters.h"

#include "archives/network_choice.h"
#include "common/data_file_images.h"
#include "common/archive_errors.h"
#include "common/fixed_font.h"
#include "common/globals.h"
#include "common/own_changes.h"
#include "common/param_file.h"
#include "common/print_parameters.h"
#include "common/record_images.h"
#include "common/work_session.h"

namespace zenfo {

namespace {

constexpr int16_t ParamWritePosition = 1311;
constexpr int16_t ParamReadBackPosition = 1312;

// Blank text or text that is no number gives 0, which paramRecordToSave replaces with a default
// for some fields.
[[nodiscard]] int16_t parameterNumber(const QString& text) { return int16_t(text.trimmed().toInt()); }

[[nodiscard]] int16_t flag(bool on) { return on ? 1 : 0; }

} // namespace

// Purchases count 1, sales 2 and confirmation 10: all three give 13, sales with confirmation 12.
// Confirmation without either kind of invoice gives 0, so that tick is not kept.
double imageCaptureValue(ImageCaptureBoxes boxes) {
  const int invoices = (boxes.purchases ? 1 : 0) + (boxes.sales ? 2 : 0);
  if (invoices == 0) return 0;
  return invoices + (boxes.confirm ? 10 : 0);
}

// Undoes imageCaptureValue. Values it cannot produce, such as 10 or 2.5, leave all the boxes off.
ImageCaptureBoxes imageCaptureBoxesFor(double value) {
  for (double stored : {1.0, 2.0, 3.0, 11.0, 12.0, 13.0})
    if (value == stored) {
      // The units digit tells the invoices and the ten the confirmation: 12 has units 2, so
      // purchases are off, sales on and confirmation on.
      const int n = int(stored);
      return {n % 10 != 2, n % 10 >= 2, n > 10};
    }
  return {};
}

// Only the first fault is reported, the network path before the mail program. The mail program's
// path is required for client 2 alone.
Outcome checkManagementParameters(const ManagementParameters& values) {
  const auto refusal = [](const QString& text) { return Outcome::refusal(text, QStringLiteral("Errore")).withoutBeep(); };
  if (values.network && !isServerProgramFile(values.serverProgramFile)) return refusal(NoNetworkPathText);
  if (values.mailClient == 2 && values.mailProgramPath.isEmpty()) return refusal(NoThunderbirdPathText);
  return Outcome::success();
}

// A flag is on only when it holds exactly 1; any other number reads as off. The network choice and
// the server program file are not filled in here, since they do not come from this record.
ManagementParameters managementParametersFor(const ParamRecord& p) {
  ManagementParameters v;
  v.backgroundColor = p.BackgroundColor;
  v.showToolbar = p.ShowToolbar == 1;
  v.showStatusBar = p.ShowStatusBar == 1;
  v.showBackgroundPicture = p.ShowBackgroundPicture == 1;
  v.showAgendaAtStart = p.ShowAgendaAtStart == 1;
  v.autoComplete = p.AutoCompleteParam == 1;
  v.alternativeSettlement = p.AlternativeSettlementWindow == 1.0;
  v.themeIndex = p.ThemeIndex;
  v.notecards = p.NotesEditorKind == QLatin1String("2");
  v.backupDays = QString::number(p.BackupReminderDays);
  v.printFont = p.PrintFontParam;
  v.fontSize = QString::number(p.PrintFontSizeParam);
  v.linesPerPage = QString::number(p.LinesPerPageParam);
  v.topMargin = QString::number(p.TopMarginMm);
  v.leftMargin = QString::number(p.LeftMarginMm);
  v.landscape = p.PrintOrientation == 1;
  v.previewZoom = p.PreviewZoom;
  v.minimumVatDebit = Currency::fromDouble(p.MinimumVatDebit);
  v.nonDeductibleVat = p.NonDeductibleVatParam == 1;
  v.creditNoteDueDates = p.CreditNoteDueDatesParam == 1;
  v.imageFolder = p.ImageFolder;
  // A format no option stands for leaves the options as they are.
  v.imageFormat = p.ImageFormat == 1 || p.ImageFormat == 2 || p.ImageFormat == 3 ? int16_t(p.ImageFormat) : 0;
  v.imageCapture = imageCaptureBoxesFor(p.ImageCaptureParam);
  v.mailClient = p.MailClient;
  v.mailProgramPath = p.MailProgramPath;
  return v;
}

// Starts from a copy so that fields the window does not show keep their values, except the spare
// ones, which are emptied.
ParamRecord paramRecordToSave(const ParamRecord& copied, const ManagementParameters& values) {
  ParamRecord r = copied;
  r.SpareTexts = {};
  r.SpareNumbers = {};
  r.SpareFlags = {};
  r.SpareText.clear();

  r.MinimumVatDebit = values.minimumVatDebit.toDouble();
  r.ShowToolbar = flag(values.showToolbar);
  r.ThemeIndex = values.themeIndex;
  r.BackgroundColor = values.backgroundColor;
  r.ShowBackgroundPicture = flag(values.showBackgroundPicture);
  r.ShowStatusBar = flag(values.showStatusBar);
  r.ShowAgendaAtStart = flag(values.showAgendaAtStart);
  r.PrintFontParam = values.printFont.isEmpty() ? FixedFontFamily : values.printFont;
  // Zero, which is also what blank text gives, becomes 10 here, 65 for the lines per page and 1
  // for the backup days.
  const int16_t size = parameterNumber(values.fontSize);
  r.PrintFontSizeParam = size == 0 ? 10 : size;
  const int16_t lines = parameterNumber(values.linesPerPage);
  r.LinesPerPageParam = lines == 0 ? 65 : lines;
  r.PreviewZoom = values.previewZoom;
  r.AutoCompleteParam = flag(values.autoComplete);
  const int16_t days = parameterNumber(values.backupDays);
  r.BackupReminderDays = days == 0 ? 1 : days;
  r.ParamsSaved = 1;
  // Margins have no default: 0 is a valid margin, so a blank one is stored as 0.
  r.TopMarginMm = parameterNumber(values.topMargin);
  r.LeftMarginMm = parameterNumber(values.leftMargin);
  r.PrintOrientation = flag(values.landscape);
  r.NotesEditorKind = values.notecards ? QStringLiteral("2") : QStringLiteral("1");
  r.NonDeductibleVatParam = flag(values.nonDeductibleVat);
  r.CreditNoteDueDatesParam = flag(values.creditNoteDueDates);
  r.ImageCaptureParam = imageCaptureValue(values.imageCapture);
  r.ImageFormat = values.imageFormat;
  r.ImageFolder = values.imageFolder;
  r.AlternativeSettlementWindow = values.alternativeSettlement ? 1 : 0;
  r.MailClient = values.mailClient;
  r.MailProgramPath = values.mailProgramPath;
  return r;
}

// The record is returned only when it was written, even if the network choice then fails; a
// refused or failed save returns none.
ManagementParametersSave saveManagementParameters(const ParamRecord& loaded, const ManagementParameters& values) {
  if (Outcome check = checkManagementParameters(values); !check.done()) return {std::move(check), std::nullopt};

  // Built on the record as loaded, not on the file's present one, so that comparing the two shows
  // exactly what this window changed.
  const ParamRecord typed = paramRecordToSave(CopyParamRecord(loaded), values);
  WorkSession opened;
  opened.useShared<ParamRecord>(); // a failed open has been reported, and the write goes on to fail
  // Record "1" is every workstation's: it is read again inside the unit, which keeps the others
  // out until it ends, and only what this window changed is laid over it.
  const Outcome saved = saveOverChangesElsewhere(
      loaded, QStringLiteral("La tabella dei parametri di gestione"),
      [&](const ParamRecord& base) -> SaveAttempt<ParamRecord> {
        const Table<ParamRecord> params = workingContext().tableAsOpen<ParamRecord>();
        WorkSession session;
        if (!session.begin(params)) {
          ReportArchiveError(session.status(), OpWrite, params.archive(), ParamWritePosition);
          return {Outcome::failure()};
        }
        // A missing record is no error here, because the put below inserts it; any other failed
        // read ends the attempt.
        const Read<ParamRecord> stored = params.find(SingleRecordKey);
        if (!stored && stored.status() != isam::NotFound) {
          ReportArchiveError(stored.status(), OpRead, params.archive(), ParamWritePosition);
          return {Outcome::failure()};
        }
        // A record not there holds nothing another workstation saved.
        const ParamRecord now = stored ? stored.record() : base;
        // The file no longer holds what this attempt was based on, so nothing is written and the
        // record found is handed back in place of an outcome.
        if (!sameRecordValues(now, base)) return {std::nullopt, now};
        // The differences between loaded and typed are laid over the present record. If another
        // workstation changed the theme and this window the top margin, both changes are in the
        // result.
        const isam::Status written = params.put(SingleRecordKey, withOwnRecordChanges(loaded, typed, now), isam::InsertOrReplace);
        ReportArchiveError(written, OpWrite, params.archive(), ParamWritePosition);
        if (written != isam::Ok) return {Outcome::failure()};
        // The attempt succeeds only once the commit has, since a good put alone does not end the
        // unit.
        if (!commitMade(session.commit(), OpWrite, params.archive(), ParamWritePosition)) return {Outcome::failure()};
        return {Outcome::success()};
      });
  // The image holds what the file holds, whatever became of the write.
  readParamRecord(ParamReadBackPosition);
  // A failure has been reported, and "NO" leaves the record as the other workstation saved it;
  // the window stays open with what was typed, and neither the settings in force nor the
  // network choice change for a record that was not saved.
  if (!saved.done()) return {saved, std::nullopt};

  // Uses the record read back, so another workstation's changes kept by the save take effect here
  // as well.
  applyPrintParameters(ParamReadRecord);
  AutoCompleteParam = ParamReadRecord.AutoCompleteParam == 1;
  EuroMode = 1;

  // An empty folder stands for single-user work. The parameters are already committed at this
  // point, so a failure here does not undo them.
  if (writeNetworkChoice(values.network ? serverFolderOf(values.serverProgramFile) : QString()))
    return {Outcome::finished(), ParamReadRecord};
  // The record goes back with this failure, so the caller can tell it from a save that wrote
  // nothing.
  Outcome failed = Outcome::failure().closing();
  failed.message = QStringLiteral("Impossibile registrare la scelta monoutente/rete nel file rr della cartella del programma");
  failed.title = QStringLiteral("Errore");
  return {std::move(failed), ParamReadRecord};
}

} // namespace zenfo
