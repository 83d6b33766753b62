#include "cu/cu_page_pictures.h"

#include "cu/cu_edition.h"

namespace zenfo {

namespace {

struct Section {
  double top;
  double bottom;
  const char* caption;
};

constexpr double FrameLeftMm = 8;
constexpr double FrameWidthMm = 194;

QList<Section> sections(CuPage page) {
  switch (page) {
    case CuPage::Cover:
      return {{31, 44, "Codice fiscale del sostituto d'imposta"},
              {44, 55, "Tipo di comunicazione"},
              {55, 93, "Dati relativi al sostituto"},
              {93, 117, "Dati relativi al rappresentante firmatario della comunicazione"},
              {117, 130, "Firma della comunicazione"},
              {130, 160, "Impegno alla presentazione telematica"}};
    case CuPage::PersonalData:
      return {{20, 30, "Certificazione di cui all'art. 4, commi 6-ter e 6-quater, del D.P.R. 22 luglio 1998, n. 322"},
              {44, 70, "Dati relativi al datore di lavoro, ente pensionistico o altro sostituto d'imposta"},
              {70, 156, "Dati relativi al dipendente, pensionato o altro percettore delle somme"},
              {156, 170, "Data e firma"}};
    case CuPage::SelfEmployment:
      return {{4, 20, "Percipiente"},
              {31, 133, "Certificazione lavoro autonomo, provvigioni e redditi diversi"}};
  }
  return {};
}

// A section's frame holds its boxes and their captions, its name in a band above them, and
// leaves the last row's boxes clear of its bottom line; two frames never cross, and a section
// without boxes keeps its model's measures.
QRectF frameAround(const Section& s, const RuledPage& ruled) {
  constexpr double Gap = 0.3;
  constexpr double BottomGap = 1.2;
  double top = 1e9, bottom = -1e9;
  for (const RuledBox& box : ruled.boxes) {
    const double valueTop = box.rectMm.top() + 0.6;  // where the value is printed
    if (valueTop < s.top || valueTop >= s.bottom) continue;
    top = qMin(top, ruled.captionRectMm(box).top() - FrameCaptionHeightMm - Gap);
    bottom = qMax(bottom, box.rectMm.bottom() + BottomGap);
  }
  if (top > bottom) return QRectF(FrameLeftMm, s.top - 4, FrameWidthMm, s.bottom - s.top + 4);
  return QRectF(FrameLeftMm, top, FrameWidthMm, bottom - top);
}

} // namespace

RuledPage cuRuledPage(CuEditionId edition, CuPage page, CuModel model) {
  const CuPageTable& table = cuPageTable(edition, page, model);
  RuledPage ruled;
  ruled.id = table.picture;
  ruled.title = QStringLiteral("Certificazione Unica %1").arg(cuEdition(edition).folder.mid(2));
  ruled.subtitle = table.title;
  if (model == CuModel::Synthetic && page != CuPage::Cover) ruled.subtitle += QStringLiteral(" - Modello sintetico");
  // Everything within what a printer prints of the sheet.
  ruled.titleTopMm = PrintableAreaMm.top();
  if (!table.fixedText.isEmpty())
    ruled.addValueBox(table.fixedTextX, table.fixedTextY, table.fixedTextCharacters, QStringLiteral("Anno"));
  for (const QList<CuPagePlace>* places : {&table.fixed, &table.pairs})
    for (const CuPagePlace& p : *places) {
      if (p.caption.isEmpty()) continue;  // shares the box of the place before
      if (p.form == CuValueForm::CodeBoxes16 || p.form == CuValueForm::CompanyBoxes || p.form == CuValueForm::DateBoxes)
        ruled.addCombBox(p.xMm, p.yMm, cuCombSpread(p.form), p.caption);
      else
        ruled.addValueBox(p.xMm, p.yMm, p.characters, p.caption);
    }
  ruled.fitCaptions(FrameLeftMm + FrameWidthMm - 0.5);
  for (const Section& s : sections(page))
    ruled.frames.append(RuledBox{frameAround(s, ruled), QString::fromUtf8(s.caption), 0});
  // The self-employment model opens with the payee's header: its title goes between that header
  // and the first section.
  if (page == CuPage::SelfEmployment) ruled.titleTopMm = ruled.frames.first().rectMm.bottom() + 0.5;
  return ruled;
}

RuledPage cuRuledPageById(const QString& pictureId) {
  for (CuEditionId e : {CuEditionId::Cu2015, CuEditionId::Cu2016})
    for (CuModel m : {CuModel::Ordinary, CuModel::Synthetic})
      for (CuPage p : {CuPage::Cover, CuPage::PersonalData, CuPage::SelfEmployment})
        if (cuPageTable(e, p, m).picture == pictureId) return cuRuledPage(e, p, m);
  RuledPage none;
  none.id = pictureId;
  return none;
}

} // namespace zenfo
