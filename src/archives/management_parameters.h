// The management parameters as the parameters window edits them: what it shows of the parameter
// record, the checks of its "OK" and the save, which writes record "1" of "param" and "rr", puts
// the new print settings in force at once and hands back the record whose look the window puts
// on the main window.
#pragma once

#include "common/currency.h"
#include "common/forms/outcome.h"
#include "common/records/param_record.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace zenfo {

// The three image-capture boxes and the ImageCaptureParam they stand for: 0 none, 1
// purchases, 2 sales, 3 both, 10 more when asking first. Asking first alone means nothing.
struct ImageCaptureBoxes {
  bool purchases = false;
  bool sales = false;
  bool confirm = false;
  bool operator==(const ImageCaptureBoxes&) const = default;
};
double imageCaptureValue(ImageCaptureBoxes boxes);
// The boxes of a stored value; any value but those above leaves them all clear.
ImageCaptureBoxes imageCaptureBoxesFor(double value);

// What the window holds when "OK" is pressed. Numeric fields are the fields' texts.
struct ManagementParameters {
  // "Ambiente"
  int32_t backgroundColor = 0;  // red in the lowest byte
  bool showToolbar = false;
  bool showStatusBar = false;
  bool showBackgroundPicture = false;
  bool showAgendaAtStart = false;
  bool autoComplete = false;
  bool alternativeSettlement = false;
  int16_t themeIndex = 1;
  bool notecards = false;
  QString backupDays;
  // "Stampante"
  QString printFont;
  QString fontSize;
  QString linesPerPage;
  QString topMargin;
  QString leftMargin;
  bool landscape = false;
  QString previewZoom;
  // "Contabile"
  Currency minimumVatDebit;
  bool nonDeductibleVat = false;
  bool creditNoteDueDates = false;
  // "Rete": the full name of the program file on the server, used when `network`.
  bool network = false;
  QString serverProgramFile;
  // "Immagine"
  QString imageFolder;
  int16_t imageFormat = 1;
  ImageCaptureBoxes imageCapture;
  // "Posta elettr."
  int16_t mailClient = 0;
  QString mailProgramPath;
};

inline const QString NoNetworkPathText = QStringLiteral("Non è stato inserito il percorso di rete");
inline const QString NoThunderbirdPathText = QStringLiteral("Non è stato inserito il percorso di Thunderbird");

// The first check the values fail, told in a box without a beep; done when they pass.
Outcome checkManagementParameters(const ManagementParameters& values);

// What the window shows of a parameter record; the network choice is not in it (it lives in
// "rr"), and neither is the colour's text.
ManagementParameters managementParametersFor(const ParamRecord& params);

// The record to write: `copied` (the record copy of the image in memory) with the window's
// values put in, the spare groups the window owns cleared, the defaults of empty settings
// filled in.
ParamRecord paramRecordToSave(const ParamRecord& copied, const ManagementParameters& values);

// What "OK" hands back to the window: the outcome to show and, unless the checks refused, the
// parameter record as the file now holds it, whose look the main window takes before the
// outcome is shown.
struct ManagementParametersSave {
  Outcome outcome;
  std::optional<ParamRecord> inForce;
};

// "OK": the checks (a refusal writes nothing); then what the window changed from `loaded` (record
// "1" as it read it) laid over record "1" as it stands, and read back into ParamReadRecord; the
// print settings and the completion of names set from it; then "rr". A record saved by another
// workstation since `loaded` was read is told and the operator asked first
// (confirmSaveOverChangesElsewhere); "NO" writes nothing and the window stays open. Done, or
// failed when "rr" could not be written (its box still to be shown), closes the window. A record
// "1" that could not be written is reported and stops there: the window stays open and nothing
// else changes.
ManagementParametersSave saveManagementParameters(const ParamRecord& loaded, const ManagementParameters& values);

} // namespace zenfo
