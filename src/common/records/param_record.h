// The single record "1" of the global parameter file "param": the settings every window shares.
//
// The spare groups are kept as arrays: several writers clear a whole group at once, and the
// record copy leaves some groups out. Arrays with an element 0 keep it, unused, so that element
// n is line or tab n as everywhere else.
#pragma once

#include "common/records/record_fields.h"

namespace zenfo {

struct ParamRecord : RecordType<ParamRecord> {
  std::array<QString, 51> SpareTextArray1;
  std::array<QString, 51> SpareTextArray2;
  std::array<QString, 51> SpareTextArray3;
  int32_t BackgroundColor = 0; // RGB, red in the lowest byte
  QString PrintFontParam;
  std::array<QString, 4> SpareTexts;   // emptied by every save of the parameters window
  std::array<double, 12> SpareNumbers{}; // zeroed by every save of the parameters window
  double MinimumVatDebit = 0;
  int16_t MailClient = 0; // 0 "mailto:" link, 1 Outlook, 2 Thunderbird
  int16_t ShowToolbar = 0;
  int16_t ShowStatusBar = 0; // 1 shown, anything else hidden
  std::array<int16_t, 7> SpareFlags{};   // zeroed by every save of the parameters window
  std::array<int16_t, 4> SpareFlags2{};
  int16_t CreditNoteDueDatesParam = 0;
  int16_t PrintFontSizeParam = 0;
  int16_t LinesPerPageParam = 0;
  int16_t ShowAgendaAtStart = 0;
  std::array<int16_t, 2> SpareFlags3{};
  int16_t ReminderSkipLines = 0;
  int16_t ParamsSaved = 0;
  int16_t BackupReminderDays = 0;
  int16_t SpareFlag4 = 0;
  int16_t ShowBackgroundPicture = 0; // 1 shown, anything else the plain colour
  int16_t AutoCompleteParam = 0;
  int16_t TopMarginMm = 0;
  int16_t LeftMarginMm = 0;
  int16_t PrintOrientation = 0; // 0 portrait, 1 landscape
  int16_t NonDeductibleVatParam = 0;
  int16_t ThemeIndex = 0;        // 0 none, 1 to 3
  int16_t ParamsInitialized = 0; // 0 until the first start wrote its defaults
  std::array<double, 2> SpareNumbers2{};
  double ImageCaptureParam = 0; // 0, 1 purchases, 2 sales, 3 both; +10 asking first
  double ImageFormat = 0;       // 1 JPEG, 2 BMP, 3 TIF
  double AlternativeSettlementWindow = 0; // exactly 1 opens the alternative settlement window
  std::array<double, 4> SpareNumbers3{};    // not carried by the record copy
  QString PreviewZoom;                    // "40" to "150"
  std::array<QString, 21> ReminderLetterLines; // lines 1 to 12 of the reminder letter
  QString SpareText;                           // emptied by every save of the parameters window
  QString NotesEditorKind; // "1" or empty notebook, "2" notecards
  QString ImageFolder;
  QString MailProgramPath;
  std::array<QString, 9> SpareTexts2; // not carried by the record copy


  static constexpr auto fields() {
    using R = ParamRecord;
    using namespace records;
    return std::tuple{field(&R::SpareTextArray1),
                      field(&R::SpareTextArray2),
                      field(&R::SpareTextArray3),
                      field(&R::BackgroundColor),
                      field(&R::PrintFontParam),
                      field(&R::SpareTexts),
                      field(&R::SpareNumbers),
                      field(&R::MinimumVatDebit),
                      field(&R::MailClient),
                      field(&R::ShowToolbar),
                      field(&R::ShowStatusBar),
                      field(&R::SpareFlags),
                      field(&R::SpareFlags2),
                      field(&R::CreditNoteDueDatesParam),
                      field(&R::PrintFontSizeParam),
                      field(&R::LinesPerPageParam),
                      field(&R::ShowAgendaAtStart),
                      field(&R::SpareFlags3),
                      field(&R::ReminderSkipLines),
                      field(&R::ParamsSaved),
                      field(&R::BackupReminderDays),
                      field(&R::SpareFlag4),
                      field(&R::ShowBackgroundPicture),
                      field(&R::AutoCompleteParam),
                      field(&R::TopMarginMm),
                      field(&R::LeftMarginMm),
                      field(&R::PrintOrientation),
                      field(&R::NonDeductibleVatParam),
                      field(&R::ThemeIndex),
                      field(&R::ParamsInitialized),
                      field(&R::SpareNumbers2),
                      field(&R::ImageCaptureParam),
                      field(&R::ImageFormat),
                      field(&R::AlternativeSettlementWindow),
                      field(&R::SpareNumbers3),
                      field(&R::PreviewZoom),
                      field(&R::ReminderLetterLines),
                      field(&R::SpareText),
                      field(&R::NotesEditorKind),
                      field(&R::ImageFolder),
                      field(&R::MailProgramPath),
                      field(&R::SpareTexts2)};
  }
  bool operator==(const ParamRecord&) const = default;
};

extern template struct RecordType<ParamRecord>;

} // namespace zenfo
