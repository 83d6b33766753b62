/*
 * Turns the parallel arrays of a parameter record into one look per tab, unpacking each packed
 * colour and ink code on the way.
 */
#include "office/ui/notes_tab_looks.h"

#include <array>

namespace zenfo {

namespace {

// Element 0 is skipped: look 0 comes from element 1, so N must be greater than `tabs`.
template <std::size_t N>
std::vector<NotesTabLook> looks(const std::array<QString, N>& labels, const std::array<int32_t, N>& colours,
                                const std::array<int16_t, N>& inks, int tabs) {
  std::vector<NotesTabLook> out;
  for (int i = 1; i <= tabs; ++i) out.push_back({labels[i], notesColour(colours[i]), notesInk(inks[i])});
  return out;
}

} // namespace

// 0xFF8000 gives red 0, green 128, blue 255; bits above the lowest 24 are dropped.
QColor notesColour(int32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

int32_t notesColourValue(const QColor& colour) {
  return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

std::optional<QColor> notesInk(int16_t ink) {
  if (ink == 1) return QColor(Qt::white);
  if (ink == 2) return QColor(Qt::black);
  return std::nullopt;
}

std::vector<NotesTabLook> notebookTabLooks(const NotesParamRecord& r) {
  return looks(r.NotebookTabLabel, r.NotebookTabColor, r.NotebookLabelInk, 5);
}

std::vector<NotesTabLook> notecardTabLooks(const NotesParamRecord& r) {
  return looks(r.NotecardTabLabel, r.NotecardTabColor, r.NotecardLabelInk, 8);
}

} // namespace zenfo
