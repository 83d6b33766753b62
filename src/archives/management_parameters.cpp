#include "archives/management_parameters.h"

#include "archives/network_choice.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/param_file.h"
#include "common/print_parameters.h"
#include "common/record_images.h"
#include "shell/MDIForm1.h"
#include "shell/window_parameters.h"

namespace zenfo {

namespace {

constexpr int16_t ParamWritePosition = 1311;
constexpr int16_t ParamReadBackPosition = 1312;

int16_t wholeNumber(const QString& text) { return int16_t(text.trimmed().toInt()); }

int16_t flag(bool on) { return on ? 1 : 0; }

// The main window takes the saved look at once. The background style's picture is the one
// exception: windows keep the picture chosen at start-up until the next start.
void applyToMainWindow(const ParamRecord& params) {
  MDIForm1* main = MainWindow();
  if (!main) return;
  ParamRecord look = params;
  look.ThemeIndex = 0;
  ApplyToolbarAndPictures(*main, look);
  ApplyStatusBarAndBackgroundColour(*main, params);
}

} // namespace

double ImageCaptureValue(ImageCaptureBoxes boxes) {
  const int invoices = (boxes.purchases ? 1 : 0) + (boxes.sales ? 2 : 0);
  if (invoices == 0) return 0;
  return invoices + (boxes.confirm ? 10 : 0);
}

ImageCaptureBoxes ImageCaptureBoxesFor(double value) {
  for (double stored : {1.0, 2.0, 3.0, 11.0, 12.0, 13.0})
    if (value == stored) {
      const int n = int(stored);
      return {n % 10 != 2, n % 10 >= 2, n > 10};
    }
  return {};
}

QString CheckManagementParameters(const ManagementParameters& values) {
  if (values.network && !IsServerProgramFile(values.serverProgramFile)) return NoNetworkPathText;
  if (values.mailClient == 2 && values.mailProgramPath.isEmpty()) return NoThunderbirdPathText;
  return QString();
}

ParamRecord ParamRecordToSave(const ParamRecord& copied, const ManagementParameters& values) {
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
  r.PrintFontParam = values.printFont.isEmpty() ? QStringLiteral("Courier New") : values.printFont;
  const int16_t size = wholeNumber(values.fontSize);
  r.PrintFontSizeParam = size == 0 ? 10 : size;
  const int16_t lines = wholeNumber(values.linesPerPage);
  r.LinesPerPageParam = lines == 0 ? 65 : lines;
  r.PreviewZoom = values.previewZoom;
  r.AutoCompleteParam = flag(values.autoComplete);
  const int16_t days = wholeNumber(values.backupDays);
  r.BackupReminderDays = days == 0 ? 1 : days;
  r.ParamsSaved = 1;
  r.TopMarginMm = wholeNumber(values.topMargin);
  r.LeftMarginMm = wholeNumber(values.leftMargin);
  r.PrintOrientation = flag(values.landscape);
  r.NotesEditorKind = values.notecards ? QStringLiteral("2") : QStringLiteral("1");
  r.NonDeductibleVatParam = flag(values.nonDeductibleVat);
  r.CreditNoteDueDatesParam = flag(values.creditNoteDueDates);
  r.ImageCaptureParam = ImageCaptureValue(values.imageCapture);
  r.ImageFormat = values.imageFormat;
  r.ImageFolder = values.imageFolder;
  r.AlternativeSettlementWindow = values.alternativeSettlement ? 1 : 0;
  r.MailClient = values.mailClient;
  r.MailProgramPath = values.mailProgramPath;
  return r;
}

ParametersSaveResult SaveManagementParameters(const ManagementParameters& values) {
  ParametersSaveResult result;
  result.refusal = CheckManagementParameters(values);
  if (!result.refusal.isEmpty()) return result;

  CopyParamRecord();
  ParamWriteRecord = ParamRecordToSave(ParamWriteRecord, values);
  OpenParamFile();
  WriteParamRecord(ParamWritePosition, ParamReadBackPosition);
  CloseParamFile();

  // From the record as the file now holds it: after a failed write, the settings stay as
  // they were.
  applyToMainWindow(ParamReadRecord);
  ApplyPrintParameters(ParamReadRecord);
  AutoCompleteParam = ParamReadRecord.AutoCompleteParam == 1;
  EuroMode = 1;

  result.networkChoiceWritten =
      WriteNetworkChoice(values.network ? ServerFolderOf(values.serverProgramFile) : QString());
  return result;
}

} // namespace zenfo
