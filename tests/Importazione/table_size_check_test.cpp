// The caps on a table read from an import source: what the source declares, the cells and the
// text of the rows as they come, each refused with the table's name and size.
#include "Importazione/table_size_check.h"

#include <gtest/gtest.h>

namespace zenfo::test {
namespace {

TEST(TableSizeCheck, RefusesADeclaredSizePastTheCellsNamingRowsAndColumns) {
  struct Case {
    quint32 rows, columns;
    bool sheet;
    QString refusal;
  };
  const std::vector<Case> cases = {
      {1000, 1000, true, ""},  // a million cells exactly
      {100000, 12, false, "La tabella Clienti ha 100.000 righe e 12 colonne (1.200.000 celle): troppo grande per "
                          "un elenco di clienti o fornitori, che ne può avere al massimo 1.000.000"},
      {65536, 256, true, "Il foglio Clienti ha 65.536 righe e 256 colonne (16.777.216 celle): troppo grande per un "
                         "elenco di clienti o fornitori, che ne può avere al massimo 1.000.000"},
      // The most an Access table definition can declare: the product does not overflow.
      {UINT32_MAX, UINT32_MAX, false,
       "La tabella Clienti ha 4.294.967.295 righe e 4.294.967.295 colonne (18.446.744.065.119.617.025 celle): troppo "
       "grande per un elenco di clienti o fornitori, che ne può avere al massimo 1.000.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    EXPECT_EQ(TableSizeCheck("Clienti", c.sheet).declared(c.rows, c.columns), c.refusal);
  }
}

TEST(TableSizeCheck, RefusesTheRowThatTakesTheTablePastItsCellsOrItsText) {
  const TableCaps caps{8, 22};
  struct Case {
    const char* what;
    QStringList row;
    int fitting;  // rows taken before the refusal
    QString refusal;
  };
  const std::vector<Case> cases = {
      {"cells", {"a", "b", "c", "d"}, 2,
       "Il foglio Clienti ha più di 8 celle (già 3 righe di 4 colonne): troppo grande per un elenco di clienti o "
       "fornitori"},
      // Two rows of two "Forlì" are 24 bytes of UTF-8, though 20 characters.
      {"text", {QString::fromUtf8("Forlì"), QString::fromUtf8("Forlì"), "", ""}, 1,
       "Il foglio Clienti ha più di 22 byte di testo: troppo grande per un elenco di clienti o fornitori"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TableSizeCheck check("Clienti", true, caps);
    check.fields(c.row.size());
    for (int i = 0; i < c.fitting; ++i) ASSERT_EQ(check.row(c.row), "") << i;
    EXPECT_EQ(check.row(c.row), c.refusal);
  }
}

} // namespace
} // namespace zenfo::test
