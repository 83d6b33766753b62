// The work files of a certification: the cover and the rows as bytes, against files written by
// hand; the reading of damaged files; saving and reading on disk.
#include "common/ansi_text.h"
#include "cu/cu_work_files.h"
#include "support/expected_text.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zenfo {
namespace {

// Leaves the flags, representativeRole and commitment at their defaults, and
// DamagedFilesAreToldFromValuesAControlRefuses relies on ordinary being true by default. Both
// dates hold an input mask with nothing typed in it, which is a text like any other for the file
// and must come back unchanged.
CuCoverValues ordinaryCover() {
  CuCoverValues v;
  v.fiscalCode = QStringLiteral("RSSMRA80A01H501U");
  v.name = QStringLiteral("ALFA SRL");
  // The accented letter makes the byte comparison depend on the encoding of the file, which plain
  // ASCII names would not show.
  v.city = QStringLiteral("Forlì");
  v.province = QStringLiteral("FC");
  v.postcode = QStringLiteral("47121");
  v.address = QStringLiteral("Via Roma 1");
  v.phone = QStringLiteral("0543123456");
  v.email = QStringLiteral("info@alfa.it");
  v.activityCode = QStringLiteral("123456");
  v.officeCode = QStringLiteral("001");
  v.commitmentDate = QStringLiteral("__/__/____");
  v.certificationDate = QStringLiteral("__/__/____");
  return v;
}

// Fills the fields that ordinaryCover leaves empty. The tests also pass it to readCuCover as the
// current cover: its values differ from those being read, so a field the reader skipped would show
// up as a leftover of this cover.
CuCoverValues substituteCover() {
  CuCoverValues v;
  v.ordinary = false;
  v.substitute = true;
  v.protocol = QStringLiteral("12345678901234567");
  v.progressive = QStringLiteral("000001");
  // The blanks on both sides must survive the round trip; neither writing nor reading a cover
  // trims its values.
  v.fiscalCode = QStringLiteral(" 01234567890 ");
  v.name = QStringLiteral("ALFA SRL");
  v.surname = QStringLiteral("Bianchi");
  v.firstName = QStringLiteral("Anna");
  v.city = QStringLiteral("Cesena");
  v.province = QStringLiteral("FC");
  v.postcode = QStringLiteral("47521");
  // The curly apostrophe does not exist in Latin-1 but does in Windows-1252, so it tells the two
  // encodings apart.
  v.address = QStringLiteral("Piazza d’Armi 3");
  v.email = QStringLiteral("info@alfa.it");
  v.representativeFiscalCode = QStringLiteral("BNCNNA70C41C573X");
  v.representativeCompanyCode = QStringLiteral("01234567890");
  v.representativeSurname = QStringLiteral("D’Amico");
  v.representativeFirstName = QStringLiteral("Luca");
  v.intermediaryFiscalCode = QStringLiteral("02345678901");
  v.commitmentDate = QStringLiteral("01/02/2015");
  v.certificationDate = QStringLiteral("28/02/2015");
  v.representativeRole = 15;
  v.commitment = 2;
  return v;
}

// Gives two rows that fill different cells, so that a cell written in the wrong place or dropped
// changes the result. Several tests rely on there being exactly two and change one cell of a fresh
// copy.
std::vector<CuPayeeRow> twoRows() {
  CuPayeeRow first;
  const char* cells[] = {"RSSMRA80A01H501U", "ROSSI", "MARIO", "M", "01/01/1980", "FORLÌ", "FC"};
  // The cells are read as UTF-8 because FORLÌ is not plain ASCII.
  for (int c = 0; c < 7; ++c) first.cell(c) = QString::fromUtf8(cells[c]);
  // The trailing blank belongs to the value and has to be kept. The window test finds the same "A
  // " in rows collected by "Carica dati".
  first.cell(20) = QStringLiteral("A ");
  first.cell(22) = QStringLiteral("X");
  first.cell(23) = first.cell(27) = QStringLiteral("1000,00");
  first.cell(28) = QStringLiteral("200,00");
  CuPayeeRow second;
  // A single blank is not the same as an empty cell, and the round trip has to keep the
  // difference.
  second.cell(0) = QStringLiteral(" ");
  second.cell(1) = QStringLiteral("D’AMICO SNC");
  second.cell(16) = QStringLiteral("AB12");
  second.cell(17) = QStringLiteral("BERNA");
  second.cell(18) = QStringLiteral("BAHNHOFSTRASSE 1");
  second.cell(19) = QStringLiteral("CH ");
  second.cell(20) = QStringLiteral("L1");
  second.cell(21) = QStringLiteral("2014");
  second.cell(23) = second.cell(26) = QStringLiteral("500,00");
  second.cell(25) = QStringLiteral("1");
  return {first, second};
}

// Compares whole files, so that line order, line ends and encoding are fixed along with the
// values. A round trip alone would miss a change made in the writer and the reader alike.
TEST(CuWorkFilesTest, TheFilesHoldTheBytesOfTheirFormat) {
  EXPECT_EQ(writeCuCover(ordinaryCover()), test::expectedBytes(__FILE__, "ordinary.cug"));
  EXPECT_EQ(writeCuCover(substituteCover()), test::expectedBytes(__FILE__, "substitute.cug"));
  EXPECT_EQ(writeCuRows(twoRows()), test::expectedBytes(__FILE__, "rows.cu1"));
  // No rows give a file of zero bytes: there is no heading and no row count.
  EXPECT_EQ(writeCuRows({}), QByteArray());
}

// The default cover is among the cases because its empty fields must replace the values of the
// cover passed as the current one, not leave them standing.
TEST(CuWorkFilesTest, CoverAndRowsRoundTrip) {
  for (const CuCoverValues& cover : {ordinaryCover(), substituteCover(), CuCoverValues{}}) {
    const std::optional<CuCoverValues> back = readCuCover(writeCuCover(cover), substituteCover());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, cover);
  }
  const std::vector<CuPayeeRow> rows = twoRows();
  // The reader returns an optional, and an empty optional never equals a vector, so this line also
  // checks that the reading succeeded.
  EXPECT_EQ(readCuRows(writeCuRows(rows)), rows);
  // An empty file is a valid list of no rows, distinct from the empty optional that a damaged file
  // gives.
  EXPECT_EQ(readCuRows(QByteArray()), std::vector<CuPayeeRow>{});
}

TEST(CuWorkFilesTest, EveryTextReadsBackOnItsOwnLine) {
  // Texts as an import or a paste brings them, each in a cover field and in a cell.
  const struct {
    const char* text;
    // What must come back: a line feed, a carriage return, the pair of both, or a tab becomes one
    // blank. "Rossi\r\nMario" therefore gives "Rossi Mario" with a single blank, and a lone "\r\n"
    // gives " ", while blanks already in the text stay.
    const char* back;
  } texts[] = {
      {"Rossi Mario", "Rossi Mario"},  {"Rossi\nMario", "Rossi Mario"}, {"Rossi\r\nMario", "Rossi Mario"},
      {"Rossi\rMario", "Rossi Mario"}, {"Rossi\tMario", "Rossi Mario"}, {"\r\n", " "},
      {"Città € D’Amico", "Città € D’Amico"}, {" blanks ", " blanks "},  {"", ""},
  };
  for (const auto& t : texts) {
    SCOPED_TRACE(t.text);
    CuCoverValues cover = ordinaryCover();
    cover.name = cover.address = QString::fromUtf8(t.text);
    const std::optional<CuCoverValues> back = readCuCover(writeCuCover(cover), substituteCover());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, QString::fromUtf8(t.back));
    EXPECT_EQ(back->address, QString::fromUtf8(t.back));
    EXPECT_EQ(back->city, cover.city);  // the field after it stays in its place

    // The same text goes into a cell, since a line break left in a cell would shift the cells
    // after it just as it shifts the fields of a cover.
    std::vector<CuPayeeRow> rows = twoRows();
    rows[0].cell(1) = QString::fromUtf8(t.text);
    const std::optional<std::vector<CuPayeeRow>> rowsBack = readCuRows(writeCuRows(rows));
    ASSERT_TRUE(rowsBack);
    ASSERT_EQ(rowsBack->size(), 2u);
    EXPECT_EQ((*rowsBack)[0].cell(1), QString::fromUtf8(t.back));
    // The second row is compared whole, because a surplus line in the first one would push its
    // cells out of place.
    EXPECT_EQ((*rowsBack)[1], rows[1]);
  }
}

// Separates two kinds of bad content. A wrong number of lines makes the whole file unreadable,
// since values are known only by their position; a line that cannot be converted costs only its
// own field, which keeps the value of the current cover.
TEST(CuWorkFilesTest, DamagedFilesAreToldFromValuesAControlRefuses) {
  // To drop the last line, the search for a line break starts at size - 3, just before the closing
  // one. It finds the break before that, and the + 2 keeps this break in the shortened file.
  QByteArray cover = writeCuCover(substituteCover());
  // One line short.
  EXPECT_FALSE(readCuCover(cover.left(cover.lastIndexOf("\r\n", cover.size() - 3) + 2)));
  // One line too many: a value with a line break, as an earlier version wrote it, would move
  // every value after it into the next field.
  EXPECT_FALSE(readCuCover(QByteArray(cover).replace("ALFA SRL", "ALFA\r\nSRL")));
  // A block cut short.
  const QByteArray rows = writeCuRows(twoRows());
  // Only the closing line break is missing here, yet the file is refused.
  EXPECT_FALSE(readCuRows(rows.left(rows.size() - 2)));
  // A single line after the last complete row is refused too, instead of being ignored or read as
  // a short row.
  EXPECT_FALSE(readCuRows(rows + "x\r\n"));

  // Within a whole file, what no control takes leaves the value as it was.
  QList<QByteArray> lines = cover.split('\n');
  lines[0] = "Vero\r";
  lines[24] = "uno\r";
  lines[25] = " 7 e poi\r";
  const std::optional<CuCoverValues> read = readCuCover(lines.join('\n'), ordinaryCover());
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->ordinary);  // as the current cover had it
  EXPECT_TRUE(read->substitute);
  EXPECT_EQ(read->representativeRole, ordinaryCover().representativeRole);
  // Leading blanks and the text after the digits are passed over, so " 7 e poi" reads as 7, while
  // "uno" has no number to give.
  EXPECT_EQ(read->commitment, 7);
}

// The code is trimmed and put in upper case before it becomes a file name. Blanks inside it,
// punctuation and accented letters are refused, and so is a length of 17, while the 16 characters
// of the first case pass.
TEST(CuWorkFilesTest, TheFileNameIsTheCodeOfLettersAndDigits) {
  EXPECT_EQ(cuWorkFileName(" rssmra80a01h501u "), "RSSMRA80A01H501U");
  EXPECT_EQ(cuWorkFileName("01234567890"), "01234567890");
  for (const char* refused : {"", "   ", "ABC/..", "RSS MRA", "ÀBC", "A1234567890123456"})
    EXPECT_FALSE(cuWorkFileName(QString::fromUtf8(refused))) << refused;
}

// Each test gets a temporary data folder of its own, which is removed with the fixture, so no test
// sees the files of another.
class CuWorkOnDiskTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Must stay below dir, because members are initialised in the order of declaration and this one
  // reads its path. The slash at the end is needed where names are appended directly.
  QString data = dir.path() + u'/';
  const CuEdition& edition = cuEdition(CuEditionId::Cu2016);
  QString folder() const { return cuWorkFolder(edition, data); }
  // A missing file gives a marker text, since an empty .cu1 is a valid result and the two must not
  // be confused.
  QByteArray bytesOf(const QString& name) const {
    QFile file(folder() + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
};

TEST_F(CuWorkOnDiskTest, SavingWritesBothFilesAndReplacesThemWithoutAsking) {
  CuCoverValues cover = ordinaryCover();
  // The blank and the small letters test both sides: the file name uses the tidied code, while the
  // cover keeps the code as typed.
  cover.fiscalCode = QStringLiteral(" rssmra80a01h501u");
  Outcome saved = writeCuWork(edition, data, cover, twoRows());  // the folder is made
  EXPECT_TRUE(saved.done());
  EXPECT_EQ(saved.message, "Salvataggio effettuato");
  EXPECT_EQ(saved.style, 64);
  EXPECT_EQ(bytesOf("RSSMRA80A01H501U.cug"), writeCuCover(cover));  // the raw code stays on line 6
  EXPECT_EQ(bytesOf("RSSMRA80A01H501U.cu1"), writeCuRows(twoRows()));

  EXPECT_TRUE(writeCuWork(edition, data, cover, {}).done());
  // The second save has no rows, so the file must be there and empty; rows left from the first
  // save would show here.
  EXPECT_EQ(bytesOf("RSSMRA80A01H501U.cu1"), QByteArray());
  EXPECT_EQ(listCuWorkFiles(folder()), QStringList{"RSSMRA80A01H501U"});
  // Hidden entries are included, so that a temporary file or folder left beside the edition's
  // folder would be noticed.
  EXPECT_EQ(QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"CU2016"});

  Outcome failure;
  const std::optional<CuWork> work = readCuWork(edition, data, "RSSMRA80A01H501U", {}, &failure);
  ASSERT_TRUE(work);
  EXPECT_EQ(work->cover, cover);
  EXPECT_TRUE(work->rows.empty());
}

TEST_F(CuWorkOnDiskTest, ASaveThatFailsKeepsTheEarlierPair) {
  ASSERT_TRUE(writeCuWork(edition, data, ordinaryCover(), twoRows()).done());
  const QByteArray cover = bytesOf("RSSMRA80A01H501U.cug");
  const QByteArray rows = bytesOf("RSSMRA80A01H501U.cu1");
  // The hook answers false for the .cu1 path alone, so the save fails on one file of the pair. The
  // .cug must then keep its old content too, or a new cover would stand beside old rows.
  const CuWorkWriteHook previous = setCuWorkWriteHook([](const QString& path) { return !path.endsWith(".cu1"); });
  CuCoverValues changed = ordinaryCover();
  // Both the name and the rows differ from the first save, so replacing either file would be
  // visible below.
  changed.name = QStringLiteral("BETA SPA");
  const Outcome failed = writeCuWork(edition, data, changed, {});
  // The earlier hook goes back right after the save, so that the failure does not reach later
  // tests.
  setCuWorkWriteHook(previous);
  EXPECT_TRUE(failed.refused());
  EXPECT_TRUE(failed.beep);
  EXPECT_EQ(failed.title, "Errore");
  EXPECT_EQ(failed.message, "Impossibile scrivere il file " + QDir::toNativeSeparators(folder() + "RSSMRA80A01H501U.cu1"));
  EXPECT_EQ(bytesOf("RSSMRA80A01H501U.cug"), cover);
  EXPECT_EQ(bytesOf("RSSMRA80A01H501U.cu1"), rows);
  EXPECT_EQ(QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"CU2016"});
}

// Checks the refusals that come before any writing: a code that is empty or blank, one that cannot
// be a file name, and a character the file's encoding lacks.
TEST_F(CuWorkOnDiskTest, RefusedSavesWriteNothing) {
  const struct {
    const char* code;
    const char* message;
  } cases[] = {{"", "Deve essere inserito il codice fiscale del contribuente per poter salvare la comunicazione"},
               {"   ", "Deve essere inserito il codice fiscale del contribuente per poter salvare la comunicazione"},
               {"../RSS", "Il codice fiscale del contribuente può contenere solo lettere e cifre"}};
  for (const auto& c : cases) {
    CuCoverValues cover = ordinaryCover();
    cover.fiscalCode = QString::fromUtf8(c.code);
    const Outcome refused = writeCuWork(edition, data, cover, twoRows());
    EXPECT_EQ(refused.message, QString::fromUtf8(c.message));
    EXPECT_EQ(refused.style, 48);
  }
  std::vector<CuPayeeRow> rows = twoRows();
  // Ł is not in Windows-1252. It stands in the row with index 1, and the message counts from one,
  // hence "n. 2".
  rows[1].cell(2) = QStringLiteral("ŁUKASZ");
  const Outcome refused = writeCuWork(edition, data, ordinaryCover(), rows);
  EXPECT_EQ(refused.message, QStringLiteral("Il carattere \"Ł\" della certificazione n. 2 non può essere salvato"));
  EXPECT_TRUE(refused.title.isEmpty());
  // The cover by itself could have been written, so its absence shows that the rows are checked
  // before the first file is put in place.
  EXPECT_FALSE(QDir(data).exists("CU2016/Dati/RSSMRA80A01H501U.cug"));
}

TEST_F(CuWorkOnDiskTest, ADamagedOrMissingFileIsReportedAndGivesNothing) {
  ASSERT_TRUE(writeCuWork(edition, data, ordinaryCover(), twoRows()).done());
  QFile rows(folder() + "RSSMRA80A01H501U.cu1");
  // Cuts the end of the file on disk while the cover stays whole; the reader must still return
  // nothing, not a cover without its rows.
  ASSERT_TRUE(rows.resize(rows.size() - 5));
  Outcome failure;
  EXPECT_FALSE(readCuWork(edition, data, "RSSMRA80A01H501U", {}, &failure));
  EXPECT_EQ(failure.message, "Il file \"" + QDir::toNativeSeparators(folder() + "RSSMRA80A01H501U.cu1") +
                                 "\" è incompleto o danneggiato");
  EXPECT_EQ(failure.title, "Errore");
  EXPECT_TRUE(failure.beep);
  // With both files missing, the message names the cover.
  EXPECT_FALSE(readCuWork(edition, data, "ASSENTE", {}, &failure));
  EXPECT_TRUE(failure.message.contains("ASSENTE.cug"));
}

TEST_F(CuWorkOnDiskTest, ThePickerListsCoverFilesSorted) {
  EXPECT_TRUE(listCuWorkFiles(folder()).isEmpty());  // no folder: no names
  QDir().mkpath(folder());
  // The names are created out of order so that the sorting shows. ALFA has both files and must
  // appear once, while SOLO has rows but no cover and must not appear.
  for (const char* name : {"ZETA.cug", "ALFA.cug", "ALFA.cu1", "SOLO.cu1", "MEDIO.cug", "altro.txt"}) {
    QFile file(folder() + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  EXPECT_EQ(listCuWorkFiles(folder()), (QStringList{"ALFA", "MEDIO", "ZETA"}));
}

} // namespace
} // namespace zenfo
