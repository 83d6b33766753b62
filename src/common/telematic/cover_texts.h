// The texts of a communication's cover, each with the caption it stands beside in the window:
// a refusal names a field by its caption, and every text the file carries must be one it can
// carry (telematicTextMotivo).
#pragma once

#include "common/telematic/telematic_checks.h"

#include <QString>

#include <functional>
#include <span>

namespace zenfo {

template <class Cover>
struct CoverText {
  QString Cover::*value;
  const char* label;
};

// The caption of `value` among `texts`; empty for a text not listed.
template <class Cover>
QString coverTextLabel(std::span<const CoverText<Cover>> texts, QString Cover::*value) {
  for (const CoverText<Cover>& text : texts)
    if (text.value == value) return QString::fromUtf8(text.label);
  return {};
}

// The refusal of the first text, in the order of `texts`, that the file cannot carry
// (telematicFieldRefusal); empty when it can carry every one. `written` leaves out the texts the
// file does not take under the cover's choices; without it every text counts.
template <class Cover>
[[nodiscard]] QString coverTextsRefusal(const Cover& cover, std::span<const CoverText<Cover>> texts,
                          const std::function<bool(QString Cover::*)>& written = {}) {
  for (const CoverText<Cover>& text : texts) {
    if (written && !written(text.value)) continue;
    if (QString motivo = telematicTextMotivo(cover.*text.value); !motivo.isEmpty())
      return telematicFieldRefusal(QString::fromUtf8(text.label), motivo);
  }
  return {};
}

} // namespace zenfo
