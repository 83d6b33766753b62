// The work files as bytes: the cover's 34 lines and the list files against files written by hand,
// what a garbled or short file gives back, and the names of the set.
#include "spesometro/spesometro_cover.h"
#include "spesometro/working_files.h"
#include "support/expected_text.h"

#include <QFile>
#include <gtest/gtest.h>

namespace zenfo::test {
namespace {

SpesometroCoverValues sampleCover() {
  SpesometroCoverValues c;
  c.fiscalCode = "01234567890";
  c.vatNumber = "01234567890";
  c.companyName = QString::fromUtf8("Società Più, \"Srl\"");
  c.activityCode = "620100";
  c.telephone = "0612345678";
  c.email = "info@esempio.it";
  c.birthDate = "__/__/____";
  c.sexPosition = 1;
  c.commitmentPosition = -1;
  return c;
}

std::array<int, 16> samplePositions() {
  std::array<int, 16> p;
  p.fill(-1);
  p[0] = 0;
  p[2] = 7;
  p[12] = 2;
  p[15] = 0;
  return p;
}

TEST(SpesometroCoverFile, ThirtyFourLinesAsWrittenByHandAndBackAgain) {
  const QByteArray bytes = writeSpesometroCover(sampleCover(), samplePositions());
  EXPECT_EQ(bytes, expectedBytes(__FILE__, "cover.dat"));

  SavedSpesometroCover shown;
  shown.cover.companyName = "altro";
  shown.cover.ordinary = false;  // not in the file: kept
  shown.cover.year = "2014";
  const SavedSpesometroCover read = readSpesometroCover(bytes, shown);
  SpesometroCoverValues expected = sampleCover();
  expected.ordinary = false;
  expected.year = "2014";
  EXPECT_EQ(read.cover, expected);
  EXPECT_EQ(read.vatCodePositions, samplePositions());

  // Empty fields and no choices still give 34 lines.
  SpesometroCoverValues empty;
  empty.birthDate = "__/__/____";
  std::array<int, 16> none;
  none.fill(-1);
  EXPECT_EQ(writeSpesometroCover(empty, none).count("\r\n"), 34);
}

TEST(SpesometroCoverFile, LinesThatDoNotReadAsTheirKindLeaveWhatWasShown) {
  SavedSpesometroCover shown;
  shown.cover.legalPerson = false;
  shown.cover.naturalPerson = true;
  shown.cover.sexPosition = 1;
  shown.cover.email = "prima@esempio.it";
  shown.vatCodePositions.fill(3);

  QByteArray garbled = expectedBytes(__FILE__, "cover.dat");
  garbled.replace("True\r\nFalse\r\n", "Vero\r\nFalse\r\n");  // line 1 neither True nor False
  garbled.replace("\r\n1\r\n", "\r\nF\r\n");                   // line 14 not a number
  const SavedSpesometroCover read = readSpesometroCover(garbled, shown);
  EXPECT_FALSE(read.cover.legalPerson);  // kept
  EXPECT_FALSE(read.cover.naturalPerson);
  EXPECT_EQ(read.cover.sexPosition, 1);  // kept
  EXPECT_EQ(read.cover.email, "info@esempio.it");
  EXPECT_EQ(read.vatCodePositions[2], 7);

  // Too few lines: those present are read, the rest stays.
  const QByteArray shortFile = expectedBytes(__FILE__, "cover.dat").left(40);  // lines 1 to 5 and part of 6
  const SavedSpesometroCover partial = readSpesometroCover(shortFile, shown);
  EXPECT_EQ(partial.cover.fiscalCode, "01234567890");
  EXPECT_EQ(partial.cover.email, "prima@esempio.it");
  EXPECT_EQ(partial.vatCodePositions[0], 3);
  EXPECT_EQ(readSpesometroCover(QByteArray(), shown), shown);
}

TEST(SpesometroListFiles, RowsAsWrittenByHandWholeRowsOnly) {
  WorkingList fe(Quadro::FE);
  SetUpListColumns(fe);
  auto cells = [](QStringList texts) {
    std::vector<WorkingCell> list;
    for (const QString& t : texts) list.push_back({t, CellAlignment::Left});
    return list;
  };
  fe.append({"Rossi && Figli, \"Snc\"",
             cells({"01234567890", "", " 01/02/2014", "12", "1234.5", "271.59", "X", "", "A - Autovetture", "1"}),
             "00060"});
  fe.append({"  Bianchi", cells({"", "BNCMRA70A01H501U", "03/03/2014", "13", "-20", ".5", "", "X", "", ""}), ""});
  const QByteArray bytes = writeWorkingListFile(fe);
  EXPECT_EQ(bytes, expectedBytes(__FILE__, "sp1_two_rows.dat"));
  EXPECT_EQ(bytes.count("\r\n"), 28);

  const std::vector<WorkingRow> back = readWorkingListFile(bytes, Quadro::FE).value();
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].text, fe.row(0).text);
  EXPECT_EQ(back[0].partyKey, "00060");
  EXPECT_EQ(back[0].cells[5].text, "271.59");
  EXPECT_EQ(back[0].cells[5].alignment, CellAlignment::Right);  // its column's alignment
  EXPECT_EQ(back[1].cells[2].text, "03/03/2014");

  // A file cut short, even after a whole row, is not whole: nothing of it is loaded.
  EXPECT_FALSE(readWorkingListFile(bytes.left(bytes.indexOf("  Bianchi")), Quadro::FE));
  EXPECT_FALSE(readWorkingListFile(bytes.left(30), Quadro::FE));
  EXPECT_EQ(readWorkingListFile(bytes.left(bytes.indexOf("  Bianchi") - 2), Quadro::FE).value().size(), 1u);
  EXPECT_TRUE(readWorkingListFile(QByteArray(), Quadro::SE).value().empty());

  // Lines per row by quadro: the key line only in SP1 to SP3.
  const struct {
    Quadro quadro;
    int lines;
  } sizes[] = {{Quadro::FE, 14}, {Quadro::FR, 14}, {Quadro::NE, 11}, {Quadro::NR, 10},
               {Quadro::DF, 7},  {Quadro::FN, 17}, {Quadro::SE, 17}};
  for (const auto& s : sizes) {
    WorkingList list(s.quadro);
    SetUpListColumns(list);
    for (int i = 0; i < 3; ++i) list.append({"A", {}, "00061"});
    const QByteArray file = writeWorkingListFile(list);
    EXPECT_EQ(file.count("\r\n"), 3 * s.lines) << quadroName(s.quadro).toStdString();
    const auto rows = readWorkingListFile(file, s.quadro).value();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].partyKey, s.quadro <= Quadro::NE ? "00061" : "");  // NR keeps no key in its file
  }
  WorkingList empty(Quadro::DF);
  SetUpListColumns(empty);
  EXPECT_TRUE(writeWorkingListFile(empty).isEmpty());
}

TEST(SpesometroListFiles, EveryTextReadsBackOnItsOwnLineAndAShiftedFileIsNotLoaded) {
  // Texts as an import or a paste brings them: each comes back as written, on one line.
  const struct {
    const char* text;
    const char* back;
  } texts[] = {
      {"Rossi Mario", "Rossi Mario"},     {"Rossi\nMario", "Rossi Mario"}, {"Rossi\r\nMario", "Rossi Mario"},
      {"Rossi\rMario", "Rossi Mario"},    {"Rossi\tMario", "Rossi Mario"}, {"\n", " "},
      {"Città € d'Angelo", "Città € d'Angelo"}, {"  blanks  ", "  blanks  "},   {"", ""},
  };
  WorkingList fe(Quadro::FE);
  SetUpListColumns(fe);
  for (const auto& t : texts) {
    const QString text = QString::fromUtf8(t.text);
    fe.append({text, {{text, CellAlignment::Left}, {text, CellAlignment::Left}}, "00060"});
  }
  const std::vector<WorkingRow> back = readWorkingListFile(writeWorkingListFile(fe), Quadro::FE).value();
  ASSERT_EQ(back.size(), std::size(texts));
  for (size_t i = 0; i < back.size(); ++i) {
    SCOPED_TRACE(texts[i].text);
    EXPECT_EQ(back[i].partyKey, "00060");
    EXPECT_EQ(back[i].text, QString::fromUtf8(texts[i].back));
    EXPECT_EQ(back[i].cells[0].text, QString::fromUtf8(texts[i].back));
    EXPECT_EQ(back[i].cells[1].text, QString::fromUtf8(texts[i].back));
  }

  // A file whose value held a line break when an earlier version wrote it: one line too many in
  // the first row, which would otherwise come back shifted, the next row named by its key.
  WorkingList two(Quadro::FE);
  SetUpListColumns(two);
  two.append({"Rossi", {}, "00060"});
  two.append({"Bianchi", {}, "00061"});
  QByteArray shifted = writeWorkingListFile(two);
  shifted.replace("Rossi", "Rossi\r\nMario");
  EXPECT_FALSE(readWorkingListFile(shifted, Quadro::FE));
  // The same count of lines, but a row that does not end with its empty line.
  QByteArray swapped = writeWorkingListFile(two);
  swapped.replace("\r\n\r\n00061", "\r\nX\r\n00061");
  EXPECT_FALSE(readWorkingListFile(swapped, Quadro::FE));
}

TEST(SpesometroListFiles, ACharacterOutsideTheCodePageStopsTheSave) {
  WorkingList fn(Quadro::FN);
  SetUpListColumns(fn);
  fn.append({"Alpha", {}, {}});
  fn.append({"Beta", {{"Ωmega", CellAlignment::Left}}, {}});
  EXPECT_EQ(unsavableCharacterMessage(fn), QString::fromUtf8("Il carattere \"Ω\" del quadro FN, riga 2, non può essere salvato"));
  fn.remove(1);
  EXPECT_TRUE(unsavableCharacterMessage(fn).isEmpty());
  // One that shows nothing, or a whole character outside the basic plane, by its code.
  fn.append({"Rossi\u200BMario", {}, {}});
  EXPECT_EQ(unsavableCharacterMessage(fn), QString::fromUtf8("Il carattere \"U+200B\" del quadro FN, riga 2, non può essere salvato"));
  fn.remove(1);
  fn.append({"Rossi \U0001F600", {}, {}});
  EXPECT_EQ(unsavableCharacterMessage(fn), QString::fromUtf8("Il carattere \"U+1F600\" del quadro FN, riga 2, non può essere salvato"));
}

TEST(SpesometroNames, WorkFilesAndTheTelematicFile) {
  const SpesometroWorkFiles files = spesometroWorkFiles("/dati/", "2014", "AB");
  EXPECT_EQ(files.cover, "/dati/SPG2014AB.dat");
  EXPECT_EQ(files.lists[0], "/dati/SP12014AB.dat");
  EXPECT_EQ(files.lists[6], "/dati/SP72014AB.dat");
  EXPECT_EQ(files.all().size(), 8);

  const struct {
    const char* code;
    const char* label;
  } labels[] = {
      {"", ""},
      {"   ", "Il file sarà salvato nella cartella: /dati/Spesometro/-2014.spe"},
      {" ABC ", "Il file sarà salvato nella cartella: /dati/Spesometro/ABC-2014.spe"},
  };
  for (const auto& l : labels) EXPECT_EQ(spesometroFileLabel("/dati/", l.code, "2014"), QString::fromUtf8(l.label));
}

} // namespace
} // namespace zenfo::test
