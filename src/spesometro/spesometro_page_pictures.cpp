#include "spesometro/spesometro_page_pictures.h"

namespace zenfo {

namespace {
// The bands span the page inside its margins.
constexpr double BandLeftMm = 8;
constexpr double BandWidthMm = 192;
} // namespace

RuledPage spesometroRuledPage(SpesometroPage page) {
  const SpesometroPageTable& table = spesometroPageTable(page);
  RuledPage ruled;
  ruled.id = table.picture;
  ruled.title = table.title;
  ruled.subtitle = table.subtitle;
  for (const SpesometroBand& band : table.bands)
    ruled.frames.append(RuledBox{QRectF(BandLeftMm, band.topMm, BandWidthMm, band.bottomMm - band.topMm), band.caption, 0});
  if (page != SpesometroPage::Title && page != SpesometroPage::Cover) {
    // The heading every quadro page writes.
    ruled.addValueBox(40, 10, 16, QStringLiteral("Codice fiscale"));
    ruled.addValueBox(153, 10, int(SpreadEightBoxes(QStringLiteral("00000001")).size()), QStringLiteral("Mod. N."));
  }
  for (const SpesometroPlace& p : table.places) {
    if (p.caption.isEmpty()) continue;
    ruled.addValueBox(boxLeftMm(p), p.yMm, p.characters, p.caption);
  }
  return ruled;
}

RuledPage spesometroRuledPageById(const QString& pictureId) {
  for (SpesometroPage page : AllSpesometroPages)
    if (spesometroPageTable(page).picture == pictureId) return spesometroRuledPage(page);
  RuledPage none;
  none.id = pictureId;
  return none;
}

} // namespace zenfo
