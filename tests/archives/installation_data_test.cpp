// The checks on the installation's tables: a table that would install something the program's
// windows could never have written is refused with the file, the line and the reason.

#include "archives/installation_data.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace zenfo {
namespace {

// Loads the installation's tables through loadInstallationData(), first as the repository holds
// them, then once for each of a list of single-line edits that must be refused. For an edit,
// copyWithEdit() writes the tables into a temporary folder with one line changed or removed, and
// the loader is pointed at that folder, so the repository's own tables are only read. A refusal
// has to return false and give a message that starts with the edited table's name and contains the
// expected words.
QString installDataFolder() {
  return QStringLiteral(ZENFO_INSTALL_DATA_DIR);
}

// A copy of the repository's tables with one line of one table replaced.
bool copyWithEdit(const QString& to, const QString& table, const QString& line, const QString& replacement) {
  const QDir from(installDataFolder());
  for (const QString& name : from.entryList({"*.tsv"}, QDir::Files)) {
    QFile in(from.filePath(name));
    if (!in.open(QIODevice::ReadOnly))
      return false;
    QString text = QString::fromUtf8(in.readAll());
    if (name == table) {
      QStringList lines = text.split('\n');
      // The match is on the whole line, tabs included. If a repository table changes and the line
      // is gone, the copy fails and the test stops, instead of loading an unedited set that proves
      // nothing.
      const auto at = lines.indexOf(line);
      if (at < 0)
        return false;
      // Null and empty differ here: a null replacement drops the line, while an empty one that is
      // not null would leave a blank line in its place.
      if (replacement.isNull())
        lines.removeAt(at);
      else
        lines[at] = replacement;
      text = lines.join('\n');
    }
    QFile out(QDir(to).filePath(name));
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0)
      return false;
  }
  return true;
}

TEST(InstallationData, TheRepositoryTablesLoad) {
  InstallationData data;
  QString error;
  ASSERT_TRUE(loadInstallationData(installDataFolder(), data, error)) << error.toStdString();
  EXPECT_EQ(data.modelCompanyCode, "AA");
  EXPECT_EQ(data.chart.size(), 49u);
  EXPECT_EQ(data.chart.front().key, "00001");
  EXPECT_EQ(data.chart.back().key, "00049");
  // The one colour given as text in the parameters comes out as the windows store colours.
  EXPECT_EQ(data.notesParameters.NotebookTabColor[1], 0x99E6FF); // "#FFE699"
}

TEST(InstallationData, FaultyTablesAreRefused) {
  const QString null;
  const struct {
    // Serves twice: as the file to edit and as the start the error message must have.
    const char* table;
    QString line;
    QString replacement; // null: the line is removed
    const char* expected; // part of the message
  } cases[] = {
      {"codici_iva.tsv", "01\t10\t10\t0\tAliquota ridotta 10%", "01\t22i\t10\t0\tAliquota ridotta 10%",
       "riga 12: il codice \"22I\" è già usato come \"22i\""},
      {"codici_iva.tsv", "24\t\t\t\t", null, "manca la riga \"24\""},
      {"codici_iva.tsv", "03\t4\t4\t0\tAliquota minima 4%", "03\t4\t4\t50\tAliquota minima 4%", "0 oppure 100"},
      {"condizioni_pagamento.tsv", "Rimessa diretta a vista\trd\t0\t0\t0\t0\t0", null, "Rimessa diretta a vista"},
      {"condizioni_pagamento.tsv", "Ri.Ba. 30 gg f.m.\trb\t1\t1\t30\t0\t0",
       "Ri.Ba. 30 gg f.m. con una descrizione lunga\trb\t1\t1\t30\t0\t0", "30 caratteri"},
      {"condizioni_pagamento.tsv", "Rimessa diretta a vista\trd\t0\t0\t0\t0\t0",
       "Rimessa diretta a vista\trd\t0\t1\t30\t0\t0", "a vista"},
      {"condizioni_pagamento.tsv", "Ri.Ba. 30 gg f.m.\trb\t1\t1\t30\t0\t0", "Ri.Ba. 30 gg f.m.\trb\t1\t1\t30\t1\t1",
       "una regola di agosto"},
      {"condizioni_pagamento.tsv", "Pagamento anticipato\t\t0\t0\t0\t0\t0", "Pagamento anticipato\t\t1\t1\t0\t0\t0",
       "solo descrizione"},
      {"parametri.tsv",
       "ParamsInitialized\t0\tprimo avvio: 0 finché il programma non ha scritto i valori iniziali",
       "ParamsInitialized\t1\t", "ParamsInitialized"},
      {"parametri.tsv", "PreviewZoom\t100\tzoom dell'anteprima di stampa, per cento", "PreviewZoom\t\t",
       "PreviewZoom"},
      {"parametri.tsv", "ThemeIndex\t1\tstile 1 (0 senza sfondo, da 1 a 3 gli stili)", null, "mancano i campi ThemeIndex"},
      {"parametri.tsv", "ImageFormat\t1\t1 JPEG, 2 BMP, 3 TIF", "ImageFormatt\t1\t", "ImageFormatt"},
      {"parametri.tsv", "MinimumVatDebit\t25,82\timporto minimo dell'iva a debito da versare", "MinimumVatDebit\tdieci\t",
       "MinimumVatDebit"},
      {"piano_conti.tsv", "5\tcc\t3\t\tProdotti finiti c/vendite", "5\tcc\t4\t\tProdotti finiti c/vendite",
       "non è un mastro"},
      {"piano_conti.tsv", "5\tcc\t3\t\tProdotti finiti c/vendite", "5\tcc\t3\t\tMERCI C/VENDITE", "già usata"},
      {"piano_conti.tsv", "5\tcc\t3\t\tProdotti finiti c/vendite", "5\tcc\t3\tc\tProdotti finiti c/vendite",
       "sezione"},
      {"piano_conti.tsv", "49\tcc\t47\t\tSpese bancarie e commissioni", null, "da 1 a 49"},
      {"piano_conti.tsv", "1\tm\t\tr\tClienti", "1\tcc\t3\t\tClienti", "clienti"},
      {"parametri_note.tsv", "Notecards\t8\tVarie\t#F8CBAD\tnero", null, "da 1 a 8"},
      {"parametri_note.tsv", "Notecards\t8\tVarie\t#F8CBAD\tnero", "Notecards\t8\tVarie\tF8CBAD\tnero", "#RRGGBB"},
      {"azienda_modello.tsv", "AA\tAzienda modello\t\t\t", "aa\tAzienda modello\t\t\t", "due lettere"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + ": " + c.line.toStdString());
    // A new folder for each case, so that one edit does not carry over into the next.
    QTemporaryDir dir;
    // A failed copy ends the whole test, whereas the checks on the refusal let the remaining cases
    // run.
    ASSERT_TRUE(copyWithEdit(dir.path(), c.table, c.line, c.replacement));
    InstallationData data;
    QString error;
    EXPECT_FALSE(loadInstallationData(dir.path(), data, error));
    EXPECT_TRUE(error.startsWith(c.table)) << error.toStdString();
    // The expected words hold accented letters as UTF-8 bytes, so they are decoded before the
    // search. In the first case the edit turns code 10 into 22i, which must clash with 22I
    // although the case differs.
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.expected))) << error.toStdString();
  }
}

} // namespace
} // namespace zenfo
