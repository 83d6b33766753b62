// The working lists as a model: the seven column sets the work files and the telematic file read
// by position, rows shaped to their columns, and the VAT-code choices the gatherings consult.
#include "spesometro/vat_code_choices.h"
#include "spesometro/working_list.h"

#include <gtest/gtest.h>

namespace zenfo {
namespace {

QStringList headings(Quadro quadro) {
  QStringList list;
  for (const WorkingColumn& column : workingColumns(quadro)) list << column.heading;
  return list;
}

TEST(WorkingListColumns, EachQuadroHasItsColumnsInTheOrderTheFilesReadThem) {
  const struct {
    Quadro quadro;
    const char* headings;
  } cases[] = {
      {Quadro::FE, "Nominativo|P.IVA|C.F.|Data reg.|N. fattura|Imponibile|Imposta|IVA non esposta|Autofattura|"
                   "Noleggio|Registro|"},
      {Quadro::FR, "Nominativo|P.IVA|Data reg.|Imponibile|Imposta|IVA non esposta|Reverse charge|Autofattura|"
                   "Protocollo|N. fattura|Registro|"},
      {Quadro::NE, "Nominativo|P.IVA|C.F.|Data reg.|N. nota|Imponibile|Imposta|Registro|"},
      {Quadro::NR, "Nominativo|P.IVA|Data reg.|Imponibile|Imposta|Protocollo|N. fattura|Registro|"},
      {Quadro::DF, "Nominativo|C.F.|Data|Importo|Noleggio/Leasing|"},
      {Quadro::FN, "Ragione sociale|Indirizzo|Città sede|Codice stato|Cognome|Nome|Data nascita|Comune nascita|"
                   "Prov. nascita|Codice stato domicilio|Data|Numero|Imponibile|Imposta|Noleggio/Leasing|"},
      {Quadro::SE, "Ragione sociale|Indirizzo|Città sede|Codice stato|Cognome|Nome|Data nascita|Comune nascita|"
                   "Prov. nascita|Codice stato domicilio|Codice identificativo iva|Data|Numero|Imponibile|"
                   "Imposta|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(quadroName(c.quadro).toStdString());
    EXPECT_EQ(headings(c.quadro).join(u'|'), QString::fromUtf8(c.headings));
    const auto& columns = workingColumns(c.quadro);
    EXPECT_EQ(columns.back().width, 30);
    EXPECT_FALSE(columns.back().readByFile);
    // Only FN and SE send the row's own text.
    EXPECT_EQ(columns.front().readByFile, c.quadro == Quadro::FN || c.quadro == Quadro::SE);
    for (const WorkingColumn& column : columns) {
      if (column.heading == "Registro") {
        EXPECT_EQ(column.width, 0);
      }
      const bool amount = column.heading == "Imponibile" || column.heading == "Imposta" || column.heading == "Importo";
      EXPECT_EQ(column.cellAlignment == CellAlignment::Right, amount) << column.heading.toStdString();
      if (amount) {
        EXPECT_EQ(column.headingAlignment, CellAlignment::Centre);
      }
    }
  }
  // FN and SE send every column, their names included.
  for (Quadro quadro : {Quadro::FN, Quadro::SE})
    for (size_t i = 0; i + 1 < workingColumns(quadro).size(); ++i) EXPECT_TRUE(workingColumns(quadro)[i].readByFile);
}

TEST(WorkingListModel, RowsTakeTheShapeOfTheirColumnsAndKeepTheirOrder) {
  WorkingList fe(Quadro::FE);
  SetUpListColumns(fe);
  fe.append({"A && B", {{"123", CellAlignment::Left}}, "00060"});
  fe.append({"C", {}, "00061"});
  ASSERT_EQ(fe.count(), 2);
  ASSERT_EQ(fe.row(0).cells.size(), 11u);  // P.IVA ... the trailing column
  EXPECT_EQ(fe.row(0).cells[0].text, "123");
  EXPECT_EQ(fe.row(0).cells[5].alignment, CellAlignment::Right);  // Imponibile, made empty
  EXPECT_EQ(fe.row(0).cells[7].alignment, CellAlignment::Centre);  // IVA non esposta
  EXPECT_EQ(fe.row(0).partyKey, "00060");
  EXPECT_EQ(fe.rowCount(), 2);
  EXPECT_EQ(fe.columnCount(), 12);
  EXPECT_EQ(fe.data(fe.index(0, 0), Qt::DisplayRole).toString(), "A & B");  // shown with one "&"
  EXPECT_EQ(fe.row(0).text, "A && B");                                      // held with two
  EXPECT_EQ(fe.data(fe.index(0, 6), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
            int(Qt::AlignRight));

  fe.setCell(1, 10, "A - Autovetture");
  EXPECT_EQ(fe.cellText(1, 10), "A - Autovetture");
  fe.remove(0);
  ASSERT_EQ(fe.count(), 1);
  EXPECT_EQ(fe.row(0).text, "C");
  fe.remove(5);  // no such row: nothing happens
  EXPECT_EQ(fe.count(), 1);

  WorkingList df(Quadro::DF);
  SetUpListColumns(df);
  df.append({"X", std::vector<WorkingCell>(9, {"too many", CellAlignment::Left}), "00060"});
  EXPECT_EQ(df.row(0).cells.size(), 5u);
  EXPECT_TRUE(df.row(0).partyKey.isEmpty());  // DF rows carry no party

  df.replaceRows({{"1", {}, {}}, {"2", {}, {}}, {"3", {}, {}}});
  EXPECT_EQ(df.count(), 3);
  df.clear();
  EXPECT_EQ(df.count(), 0);
  EXPECT_EQ(df.columnCount(), 6);  // emptying keeps the columns
}

TEST(VatCodeChoicesRules, ConflictsExclusionsAndMarks) {
  auto choices = [](std::initializer_list<std::pair<int, const char*>> boxes) {
    VatCodeChoices c;
    for (const auto& [box, code] : boxes) c.codes[size_t(box)] = QString::fromLatin1(code);
    return c;
  };
  constexpr int X1 = VatCodeChoices::NotShownFirst, X2 = X1 + 1;
  constexpr int Y1 = VatCodeChoices::ReverseChargeFirst, Y2 = Y1 + 1;

  // The parameter check: exact comparisons, empty boxes never conflicting.
  const struct {
    VatCodeChoices value;
    bool conflict;
  } conflicts[] = {
      {choices({}), false},
      {choices({{0, "E10"}, {X2, "E10"}}), true},
      {choices({{11, "N1"}, {Y1, "N1"}}), true},
      {choices({{4, "n1"}, {Y2, "N1"}}), false},  // letter case counts here
      {choices({{2, "E10"}, {3, "E10"}}), false},  // one code in two exclusion boxes
      {choices({{X1, "RC"}, {Y1, "RC"}}), false},  // one code in ComboX1 and ComboY1
      {choices({{X1, "22"}}), false},
  };
  for (size_t i = 0; i < std::size(conflicts); ++i)
    EXPECT_EQ(conflicts[i].value.exclusionConflict(), conflicts[i].conflict) << "case " << i;

  const VatCodeChoices c = choices({{0, "E10"}, {7, "fc"}, {X1, "NS"}, {Y2, "RC"}});
  EXPECT_TRUE(c.excluded("E10"));
  EXPECT_TRUE(c.excluded("e10"));
  EXPECT_TRUE(c.excluded("FC"));
  EXPECT_FALSE(c.excluded("22"));
  EXPECT_FALSE(c.excluded(""));  // an empty box excludes nothing
  EXPECT_TRUE(c.notShownMark("NS"));
  EXPECT_FALSE(c.notShownMark("ns"));
  EXPECT_FALSE(c.notShownMark(""));  // nor marks anything
  EXPECT_TRUE(c.reverseChargeMark("RC"));
  EXPECT_FALSE(c.reverseChargeMark("rc"));
  EXPECT_FALSE(c.reverseChargeMark("NS"));
}

TEST(SpesometroEdition, EachEditionFitsOneYear) {
  for (int edition : {2015, 2016})
    for (const char* year : {"2013", "2014", "2015", "2016"})
      EXPECT_EQ(editionFitsYear(edition, year), edition - QString(year).toInt() == 1) << edition << " " << year;
  EXPECT_FALSE(editionFitsYear(0, "2014"));
}

} // namespace
} // namespace zenfo
