#include "cu/cu_page_pictures.h"

#include "cu/cu_edition.h"

namespace zenfo {

namespace {

struct Section {
  double top;
  double bottom;
  const char* caption;
};

QList<Section> sections(CuPage page) {
  switch (page) {
    case CuPage::Cover:
      return {{31, 44, "Codice fiscale del sostituto d'imposta"},
              {44, 55, "Tipo di comunicazione"},
              {55, 93, "Dati relativi al sostituto"},
              {93, 115, "Dati relativi al rappresentante firmatario della comunicazione"},
              {115, 127, "Firma della comunicazione"},
              {127, 157, "Impegno alla presentazione telematica"}};
    case CuPage::PersonalData:
      return {{20, 30, "Certificazione di cui all'art. 4, commi 6-ter e 6-quater, del D.P.R. 22 luglio 1998, n. 322"},
              {44, 70, "Dati relativi al datore di lavoro, ente pensionistico o altro sostituto d'imposta"},
              {70, 152, "Dati relativi al dipendente, pensionato o altro percettore delle somme"},
              {154, 166, "Data e firma"}};
    case CuPage::SelfEmployment:
      return {{4, 14, "Percipiente"},
              {31, 133, "Certificazione lavoro autonomo, provvigioni e redditi diversi"}};
  }
  return {};
}

} // namespace

RuledPage cuRuledPage(CuEditionId edition, CuPage page, CuModel model) {
  const CuPageTable& table = cuPageTable(edition, page, model);
  RuledPage ruled;
  ruled.id = table.picture;
  ruled.title = QStringLiteral("Certificazione Unica %1").arg(cuEdition(edition).folder.mid(2));
  ruled.subtitle = table.title;
  if (model == CuModel::Synthetic && page != CuPage::Cover) ruled.subtitle += QStringLiteral(" - Modello sintetico");
  for (const Section& s : sections(page))
    ruled.frames.append(RuledBox{QRectF(8, s.top - 4, 194, s.bottom - s.top + 4), QString::fromUtf8(s.caption), 0});
  // The self-employment model opens with the payee's header at the paper's top: its title goes
  // between that header and the first section.
  if (page == CuPage::SelfEmployment) ruled.titleTopMm = sections(page).first().bottom + 0.5;
  if (!table.fixedText.isEmpty())
    ruled.addValueBox(table.fixedTextX, table.fixedTextY, 4, QStringLiteral("Anno"));
  for (const QList<CuPagePlace>* places : {&table.fixed, &table.pairs})
    for (const CuPagePlace& p : *places) {
      if (p.caption.isEmpty()) continue;  // shares the box of the place before
      const int cells = p.form == CuValueForm::CodeBoxes16 ? 16
                        : p.form == CuValueForm::CompanyBoxes ? 11
                        : p.form == CuValueForm::DateBoxes ? 3 : 0;
      ruled.addValueBox(p.xMm, p.yMm, p.characters, p.caption, cells);
    }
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
