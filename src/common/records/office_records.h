// The office extras' global files: the notes parameters "parnot" (record "1"), the diary "gg"
// (one page per day and user) and the notebook and notecard pages "nn".
#pragma once

#include "common/records/record_fields.h"

namespace zenfo {

// Tab captions and colours of the notebook (elements 1 to 5 for tabs 0 to 4) and of the
// notecards (elements 1 to 8 for tabs 0 to 7). Colours are RGB, red in the lowest byte; a
// caption ink is 1 white, 2 black.
struct NotesParamRecord : RecordType<NotesParamRecord> {
  std::array<int32_t, 11> NotebookTabColor{};
  std::array<QString, 11> NotebookTabLabel;
  std::array<int16_t, 11> NotebookLabelInk{};
  std::array<int32_t, 11> NotecardTabColor{};
  std::array<QString, 11> NotecardTabLabel;
  std::array<int16_t, 11> NotecardLabelInk{};
  int32_t NotebookCoverColor = 0;
  std::array<int32_t, 3> SpareNumbers{};
  std::array<QString, 6> SpareTexts;

  static constexpr auto fields() {
    using R = NotesParamRecord;
    using namespace records;
    return std::tuple{field(&R::NotebookTabColor), field(&R::NotebookTabLabel),   field(&R::NotebookLabelInk),
                      field(&R::NotecardTabColor), field(&R::NotecardTabLabel),   field(&R::NotecardLabelInk),
                      field(&R::NotebookCoverColor), field(&R::SpareNumbers),     field(&R::SpareTexts)};
  }
  bool operator==(const NotesParamRecord&) const = default;
};

// Keyed by the day's serial number in eight digits followed by the user name.
struct AgendaRecord : RecordType<AgendaRecord> {
  QString PlainText; // what the searches look in
  QString RichText;  // what the diary shows

  static constexpr auto fields() {
    using R = AgendaRecord;
    using namespace records;
    return std::tuple{field(&R::PlainText), field(&R::RichText)};
  }
  bool operator==(const AgendaRecord&) const = default;
};

// Keyed "1" + tab + page ("1001" to "1410") for the notebook, "2" + tab + "00" for a notecard.
struct NotePageRecord : RecordType<NotePageRecord> {
  QString PageRtf;
  std::array<QString, 4> SpareTexts;
  int32_t SpareNumber = 0;

  static constexpr auto fields() {
    using R = NotePageRecord;
    using namespace records;
    return std::tuple{field(&R::PageRtf), field(&R::SpareTexts), field(&R::SpareNumber)};
  }
  bool operator==(const NotePageRecord&) const = default;
};

extern template struct RecordType<NotesParamRecord>;
extern template struct RecordType<AgendaRecord>;
extern template struct RecordType<NotePageRecord>;

} // namespace zenfo
