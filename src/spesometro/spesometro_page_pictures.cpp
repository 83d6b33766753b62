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
    ruled.addValueBox(QuadroHeadingCodeXMm, QuadroHeadingYMm, 16, QStringLiteral("Codice fiscale"));
    ruled.addCombBox(QuadroHeadingModuleXMm, QuadroHeadingYMm, spesometroModuleCombSpread(), QStringLiteral("Mod. N."));
  }
  for (const SpesometroPlace& p : table.places) {
    if (p.caption.isEmpty()) continue;
    const QString comb = spesometroCombSpread(p.form);
    if (!comb.isEmpty())
      ruled.addCombBox(p.xMm, p.yMm, comb, p.caption);
    else
      ruled.addValueBox(boxLeftMm(p), p.yMm, p.characters, p.caption);
  }
  // Each caption as wide as its text wants, up to the next box on its line.
  ruled.fitCaptions(BandLeftMm + BandWidthMm - 0.5);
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
