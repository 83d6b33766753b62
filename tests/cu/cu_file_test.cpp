// The certification's telematic file: the expected files worked out by hand, the checks before
// writing, and the layout check finding single faults.
#include "common/ansi_text.h"
#include "common/telematic/fixed_record.h"
#include "cu/cu_file.h"
#include "cu/cu_file_check.h"
#include "cu_file_fixture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>

namespace zenfo::test {
namespace {

// The name is the common stem of the work files and of the expected ".cur" file; the edition is
// the one that file was laid out for.
struct Golden {
  const char* name;
  CuEditionId edition;
};
// The fault tests tell the edition from the "cu2015" prefix alone, so a new name has to agree with
// its edition.
const Golden kGoldens[] = {
    {"cu2015_ordinary", CuEditionId::Cu2015},
    {"cu2016_substitution", CuEditionId::Cu2016},
    {"cu2016_cancellation", CuEditionId::Cu2016},
};

// No findings give an empty text, so comparing with an empty string both checks for none and
// prints the findings when there are some.
QString findingsText(const QList<CuFileFinding>& findings) {
  QStringList texts;
  for (const CuFileFinding& f : findings) texts << describeCuFileFinding(f);
  return texts.join(u'\n');
}

// The lines of a file, each without its CR LF.
QStringList fileLines(const QByteArray& bytes) {
  QStringList lines = fromAnsi(bytes).split(QStringLiteral("\r\n"));
  // The CR LF that ends the last record leaves one empty piece after the split, which is no line.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

TEST(CuFile, ExpectedFilesAreComposedFromTheirInputsAndPassTheCheck) {
  for (const Golden& g : kGoldens) {
    SCOPED_TRACE(g.name);
    const QString name = QString::fromLatin1(g.name);
    const QByteArray expected = cuExpectedBytes(name + QStringLiteral(".cur"));
    ASSERT_FALSE(expected.isEmpty());
    // The record length counts the CR LF, so a whole file is an exact multiple of it. This catches
    // a damaged expected file before it is blamed on the writer.
    ASSERT_EQ(expected.size() % FixedRecordLength, 0);
    const CuFileInput input = cuInputFromWorkFiles(name);
    EXPECT_TRUE(checkCuFileInput(g.edition, input).done()) << checkCuFileInput(g.edition, input).message.toStdString();
    const QByteArray written = composeCuFile(g.edition, input).value();
    // The files run to thousands of bytes, so on a difference the lines are compared one by one to
    // report a place a reader can find.
    if (written != expected) {
      const QStringList want = fileLines(expected), got = fileLines(written);
      // Must stop here when the counts differ, because the loop below indexes both lists with the
      // same number.
      ASSERT_EQ(got.size(), want.size());
      for (int i = 0; i < want.size(); ++i)
        for (int c = 0; c < want[i].size(); ++c)
          if (c >= got[i].size() || got[i][c] != want[i][c]) {
            // Reports the first differing column of a line and leaves that line, since one shifted
            // character would make nearly all the following columns differ as well. Line and
            // column count from 1, as in the record layout.
            ADD_FAILURE() << "line " << i + 1 << " column " << c + 1 << ": expected \""
                          << want[i].mid(c, 24).toStdString() << "\", written \"" << got[i].mid(c, 24).toStdString() << "\"";
            break;
          }
    }
    // The check runs on the expected bytes and not on the written ones, so it is tested apart from
    // the writer.
    EXPECT_EQ(findingsText(validateCuFile(g.edition, expected)), QString());
  }
  EXPECT_EQ(cuFileName(cuInputFromWorkFiles(QStringLiteral("cu2016_substitution"))),
            QStringLiteral("RSSMRA85T10A562S.cur"));
}

// One fault put into an expected file, and where the check must find it first.
struct Mutation {
  // The change edits a copy of the named expected file; line and column, counted from 1, are where
  // the first finding must point, which is not always where the bytes were changed.
  const char* what;
  const char* golden;
  std::function<void(QByteArray&)> change;
  int line;
  int column;
};

// Turns a line and column counted from 1 into a byte offset. It holds only while every earlier
// line has its full length, so at(2, 402) is one record length plus 401.
int at(int line, int column) { return (line - 1) * FixedRecordLength + column - 1; }
// Overwrites as many bytes as the text has and inserts none, so the positions after it stay valid
// for a second change.
void set(QByteArray& bytes, int line, int column, const char* text) {
  bytes.replace(at(line, column), int(qstrlen(text)), text);
}

TEST(CuFileCheck, FindsEachSingleFaultAtItsLineAndColumn) {
  // Code and value pairs start at column 90 and take 24 columns, 8 for the code and 16 for the
  // value. The third pair's value therefore starts at 90 + 2 * 24 + 8 = 146. The impossible date
  // is written into the last 8 columns of its value, at 346, but is reported where the value
  // starts, at 338. The skipped progressive changes a D and its H together, so that the two still
  // agree and only the numbering is wrong.
  const Mutation mutations[] = {
      {"a line a byte short", "cu2015_ordinary", [](QByteArray& b) { b.remove(at(3, 1000), 1); }, 3, 1},
      {"LF without CR", "cu2015_ordinary", [](QByteArray& b) { b.remove(at(4, 1899), 1); }, 4, 1899},
      {"no A at 1898", "cu2015_ordinary", [](QByteArray& b) { set(b, 5, 1898, " "); }, 5, 1898},
      {"B count off by one", "cu2015_ordinary", [](QByteArray& b) { set(b, 2, 402, "00000004"); }, 2, 402},
      {"Z count of D off by one", "cu2015_ordinary", [](QByteArray& b) { set(b, 9, 34, "000000002"); }, 9, 34},
      {"Z count of H off by one", "cu2016_substitution", [](QByteArray& b) { set(b, 7, 52, "000000003"); }, 7, 52},
      {"a skipped progressive", "cu2015_ordinary",
       [](QByteArray& b) { set(b, 5, 42, "00003"); set(b, 6, 42, "00003"); }, 5, 42},
      {"an H after a cancellation D", "cu2016_cancellation",
       [](QByteArray& b) {
         // A well-formed H borrowed from the substitution file, put in before the closing Z. It is
         // a whole record, so the lines after it stay aligned and its presence is the first fault
         // met.
         const QByteArray h = cuExpectedBytes(QStringLiteral("cu2016_substitution.cur")).mid(at(4, 1), FixedRecordLength);
         b.insert(at(4, 1), h);
       },
       4, 1},
      {"two pairs out of order", "cu2015_ordinary",
       [](QByteArray& b) {  // DA001005 and DA001006, the 5th and 6th pairs
         // Pairs are counted from 0 here, so the fifth starts at 90 + 96 = 186 and the sixth at
         // 210. Both are copied before either is overwritten. After the swap the order breaks at
         // the second of them, hence the expected column 210.
         const QByteArray fifth = b.mid(at(3, 90 + 4 * 24), 24), sixth = b.mid(at(3, 90 + 5 * 24), 24);
         b.replace(at(3, 90 + 4 * 24), 24, sixth);
         b.replace(at(3, 90 + 5 * 24), 24, fifth);
       },
       3, 90 + 5 * 24},
      {"a continuation alone", "cu2015_ordinary",
       [](QByteArray& b) {  // DA001002 loses its first piece to its continuation
         // The third pair, a continuation, is copied over the second, so column 114 holds a
         // continuation with no first piece before it.
         b.replace(at(3, 90 + 24), 24, b.mid(at(3, 90 + 2 * 24), 24));
       },
       3, 90 + 24},
      {"lower case", "cu2015_ordinary", [](QByteArray& b) { set(b, 2, 140, "i"); }, 2, 140},
      {"an impossible date", "cu2016_substitution",
       [](QByteArray& b) { set(b, 3, 90 + 10 * 24 + 16, "31021970"); }, 3, 90 + 10 * 24 + 8},
      {"an undefined byte", "cu2016_cancellation", [](QByteArray& b) { set(b, 2, 150, "\x81"); }, 2, 150},
      {"the other edition's supply code", "cu2016_cancellation", [](QByteArray& b) { set(b, 1, 16, "CUR15"); }, 1, 16},
      {"an amount not in form", "cu2015_ordinary", [](QByteArray& b) { set(b, 4, 90 + 2 * 24 + 8, "        1000.00 "); }, 4, 90 + 2 * 24 + 8},
      {"an H of another payee", "cu2015_ordinary", [](QByteArray& b) { set(b, 4, 26, "MRTMTT25D09Z1LME"); }, 4, 26},
      {"the signature pair missing", "cu2016_cancellation", [](QByteArray& b) { set(b, 3, 90 + 6 * 24, "                        "); }, 3, 90},
  };
  for (const Mutation& m : mutations) {
    SCOPED_TRACE(m.what);
    // Read afresh for each fault, so that no change carries over into the next case.
    QByteArray bytes = cuExpectedBytes(QString::fromLatin1(m.golden) + QStringLiteral(".cur"));
    m.change(bytes);
    const CuEditionId edition = QByteArray(m.golden).startsWith("cu2015") ? CuEditionId::Cu2015 : CuEditionId::Cu2016;
    const QList<CuFileFinding> findings = validateCuFile(edition, bytes);
    ASSERT_FALSE(findings.isEmpty());
    // Only the first finding is compared, because one fault can bring others with it: a missing
    // byte, for instance, shifts everything behind it.
    EXPECT_EQ(findings.first().line, m.line) << findingsText(findings).toStdString();
    EXPECT_EQ(findings.first().column, m.column) << findingsText(findings).toStdString();
  }
}

// The writer stops at a record that has no room left; no certification lets that happen. Every
// cover text and every payee cell filled as wide as it goes (a text past what two pairs carry, an
// amount of twelve digits, a birth date, the advance marked) fits in both editions' D and H records.
TEST(CuFile, TheWidestCertificationFitsItsRecordsInEveryEdition) {
  CuFileInput in = smallCuInput();
  // Fills the texts through the list of cover members, so a text added to that list is covered
  // here without a change to the test.
  for (const CuCoverText& text : cuCoverTexts()) in.cover.*text.member = QString(40, u'X');
  // Set after the loop so that the cover has a real date whatever the loop has filled.
  in.cover.certificationDate = QStringLiteral("28/02/2016");
  CuPayeeRow& row = in.rows.first();
  // Amount cells are 23, 24 and 26 to 42; cell 25 among them is a code and is filled as text.
  const auto amount = [](int cell) { return cell == 23 || cell == 24 || (cell >= 26 && cell <= 42); };
  for (int cell = 0; cell < CuPayeeRow::kColumns; ++cell) row.cell(cell) = amount(cell) ? QStringLiteral("999.999.999.999,99") : QString(40, u'X');
  // The birth date and the advance mark take their own forms, so they are put in after the general
  // fill has overwritten them.
  row.cell(4) = QStringLiteral("01/01/1970");
  row.cell(22) = QStringLiteral("X");
  for (const CuEditionId edition : {CuEditionId::Cu2015, CuEditionId::Cu2016}) {
    // Composed directly, without the input checks, which would refuse a fiscal code of forty X.
    // What matters here is only whether the records have room; no value means that one overflowed.
    const std::optional<QStringList> lines = composeCuRecords(edition, in);
    ASSERT_TRUE(lines.has_value()) << int(edition);
    // The widest values are written: a long text in two pairs, each amount whole.
    EXPECT_TRUE(lines->at(2).contains(QStringLiteral("DA002002XXXXXXXXXXXXXXXXDA002002+XXXXXXXXXXXXXXX")));
    EXPECT_TRUE(lines->at(3).startsWith(u'H'));
    EXPECT_TRUE(lines->at(3).contains(QStringLiteral("999999999999")));
  }
}

// Composes one input in both editions, evens out the known differences in copies of each record,
// and expects the rest to be equal, so an unplanned difference between the editions shows up.
TEST(CuFile, EditionsDifferOnlyInSupplyCountryCodeAndSelfEmploymentMap) {
  const CuFileInput input = cuInputFromWorkFiles(QStringLiteral("cu2015_ordinary"));
  const QStringList e2015 = composeCuRecords(CuEditionId::Cu2015, input).value();
  const QStringList e2016 = composeCuRecords(CuEditionId::Cu2016, input).value();
  ASSERT_EQ(e2015.size(), e2016.size());
  for (int i = 0; i < e2015.size(); ++i) {
    QString a = e2015[i], b = e2016[i];
    if (a.startsWith(u'A')) {
      EXPECT_EQ(a.mid(15, 5), QStringLiteral("CUR15"));
      EXPECT_EQ(b.mid(15, 5), QStringLiteral("CUR16"));
      // The supply code, in columns 16 to 20, is masked in both copies after being checked,
      // leaving the rest of the A record to the final comparison.
      a.replace(15, 5, QString(5, u'.'));
      b.replace(15, 5, QString(5, u'.'));
    }
    // The same country value goes under a different code in each edition; renaming the 2015 one
    // lets the whole D record be compared.
    if (a.startsWith(u'D')) a.replace(QStringLiteral("DA002043"), QStringLiteral("DA002044"));
    if (a.startsWith(u'H')) {
      // 2015: AU001020..23 from cells 39..42; 2016: AU001020, 21 from cells 41, 42.
      QStringList pieces2015, pieces2016;
      for (const RecordPair& p : recordPairs(a)) if (p.code.startsWith(u"AU")) pieces2015 << p.code.toString() + p.value.toString();
      for (const RecordPair& p : recordPairs(b)) if (p.code.startsWith(u"AU")) pieces2016 << p.code.toString() + p.value.toString();
      // Codes AU001000 to AU001019 must match in content and order; those from 020 on are mapped
      // differently and are looked at apart.
      EXPECT_EQ(pieces2015.filter(QRegularExpression(QStringLiteral("^AU0010(0|1)"))),
                pieces2016.filter(QRegularExpression(QStringLiteral("^AU0010(0|1)"))));
      // With i counted from 0 the records run A, B, D, H, D, H, so 5 is the second payee's H. Its
      // cell 41 goes to AU001022 in 2015 but to AU001020 in 2016, where the contributions of cell
      // 39 are not written at all. Comparing the full filtered list also proves that no AU001021
      // appears.
      if (i == 5) {  // the second payee: refunds 5,00 (cell 41), contributions 10,00 (cell 39)
        EXPECT_TRUE(pieces2015.contains(QStringLiteral("AU001020") + QStringLiteral("10,00").rightJustified(16)));
        EXPECT_TRUE(pieces2015.contains(QStringLiteral("AU001022") + QStringLiteral("5,00").rightJustified(16)));
        EXPECT_EQ(pieces2016.filter(QStringLiteral("AU00102")),
                  QStringList{QStringLiteral("AU001020") + QStringLiteral("5,00").rightJustified(16)});
      }
      // The pairs start at column 90 and have been compared above, so only the 89 fixed columns
      // before them are left for the final comparison.
      a = a.left(89);
      b = b.left(89);
    }
    EXPECT_EQ(a, b) << "record " << i + 1;
  }
}

TEST(CuFile, KindOfCommunicationAndIntermediarySetTheirColumns) {
  // Each text field is named after its record and its columns counted from 1, while mid() counts
  // from 0: d47_69 is read with mid(46, 23).
  struct Case {
    CuCommunicationKind kind;
    bool intermediary;
    const char* b91_92;
    const char* d47_69;
    const char* d84;
    QList<char> types;
    const char* z52_60;
    const char* a21_38;
    const char* b412_437;
  };
  // The 23 columns of D hold the protocol in 17 digits and the progressive in 6, so 123 and 7 give
  // 00000000000000123 and 000007. In A, type 01 goes with the company's own fiscal code and type
  // 10 with the intermediary's. A cancellation has no H record, hence its zero count in Z.
  const Case cases[] = {
      {CuCommunicationKind::Ordinary, false, "00", "00000000000000000000000", " ", {'A', 'B', 'D', 'H', 'Z'},
       "000000001", "0100743110157     ", "                0000000000"},
      {CuCommunicationKind::Substitution, true, "01", "00000000000000123000007", "S", {'A', 'B', 'D', 'H', 'Z'},
       "000000001", "1012345678903     ", "12345678903     1100220161"},
      {CuCommunicationKind::Cancellation, false, "10", "00000000000000123000007", "A", {'A', 'B', 'D', 'Z'},
       "000000000", "0100743110157     ", "                0000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    CuFileInput in = smallCuInput();
    setKind(in, c.kind);
    // Given for every kind, the ordinary one included, whose columns must still be zeros: the
    // writer uses them only when an earlier communication is replaced or cancelled.
    in.cover.protocol = QStringLiteral("123");
    in.cover.progressive = QStringLiteral("7");
    if (c.intermediary) {
      // The code, the type of commitment and its date go together; with a code alone the input
      // check refuses.
      in.cover.intermediaryFiscalCode = QStringLiteral("12345678903");
      in.cover.commitment = 1;
      in.cover.commitmentDate = QStringLiteral("10/02/2016");
    }
    ASSERT_TRUE(checkCuFileInput(CuEditionId::Cu2016, in).done());
    const QStringList lines = composeCuRecords(CuEditionId::Cu2016, in).value();
    QList<char> types;
    for (const QString& l : lines) types << l.at(0).toLatin1();
    EXPECT_EQ(types, c.types);
    EXPECT_EQ(lines[1].mid(90, 2), QString::fromLatin1(c.b91_92));
    EXPECT_EQ(lines[2].mid(46, 23), QString::fromLatin1(c.d47_69));
    EXPECT_EQ(lines[2].mid(83, 1), QString::fromLatin1(c.d84));
    EXPECT_EQ(lines.last().mid(51, 9), QString::fromLatin1(c.z52_60));
    EXPECT_EQ(lines[0].mid(20, 18), QString::fromLatin1(c.a21_38));
    EXPECT_EQ(lines[1].mid(411, 26), QString::fromLatin1(c.b412_437));
    EXPECT_EQ(findingsText(validateCuFile(CuEditionId::Cu2016, fixedRecordBytes(lines))), QString());
  }
}

TEST(CuFile, PastedTextsAreWrittenAsTheAgencyReadsThemAndNamesLeftAligned) {
  CuFileInput in = smallCuInput();
  // The company name has to go, as the check refuses a name together with a surname.
  in.cover.name.clear();
  in.cover.surname = QStringLiteral("  Weiß");          // blanks typed before the name
  in.cover.firstName = QStringLiteral(" Anna\u00A0Maria");  // a no-break blank from a web page
  in.cover.representativeFiscalCode = QStringLiteral("BNCGVN70A01H501H");
  in.cover.representativeSurname = QStringLiteral("  d’Amico");
  in.cover.representativeFirstName = QStringLiteral("Luca ");
  in.cover.city = QStringLiteral("Citta\u0300 di Castello");  // a decomposed accent
  in.cover.address = QStringLiteral("Via Ros\u00ADsi 1");       // a soft hyphen from a PDF
  in.rows[0].cell(1) = QStringLiteral("Straße");
  ASSERT_TRUE(checkCuFileInput(CuEditionId::Cu2016, in).done());
  const QStringList lines = composeCuRecords(CuEditionId::Cu2016, in).value();
  // The leading blanks are dropped and ß becomes two letters, so the four letters typed take five
  // columns. Padding to 24 shows that the name starts at the field's first column.
  EXPECT_EQ(lines[1].mid(92, 24), QStringLiteral("WEISS").leftJustified(24));
  EXPECT_EQ(lines[1].mid(116, 20), QStringLiteral("ANNA MARIA").leftJustified(20));
  // The typographic apostrophe is kept as it is, because the file's character set has it.
  EXPECT_EQ(lines[1].mid(338, 24), QStringLiteral("D’AMICO").leftJustified(24));
  EXPECT_EQ(lines[1].mid(362, 20), QStringLiteral("LUCA").leftJustified(20));
  const QString d = lines[2];
  // The letter and its separate accent are joined into one À, which makes the town 17 characters:
  // 16 fill the first pair and the last O goes into a continuation. Unjoined, the text would be
  // one character longer and break elsewhere.
  EXPECT_TRUE(d.contains(QStringLiteral("DA001004CITTÀ DI CASTELLDA001004+O ")));
  EXPECT_TRUE(d.contains(QStringLiteral("DA001007VIA ROSSI 1")));
  EXPECT_TRUE(d.contains(QStringLiteral("DA002002STRASSE ")));
  const QByteArray bytes = composeCuFile(CuEditionId::Cu2016, in).value();
  // The no-break blank, the soft hyphen and ß all exist in the ANSI character set, so they could
  // reach the file unnoticed; the bytes themselves are searched for them.
  EXPECT_FALSE(bytes.contains('\xa0'));
  EXPECT_FALSE(bytes.contains('\xad'));
  EXPECT_FALSE(bytes.contains('\xdf'));
  EXPECT_EQ(findingsText(validateCuFile(CuEditionId::Cu2016, bytes)), QString());

  // What shows nothing is named by its code.
  in.rows[0].cell(1) = QStringLiteral("ROSSI\u200BMARIO");
  EXPECT_EQ(checkCuFileInput(CuEditionId::Cu2016, in).message,
            QStringLiteral("Certificazione n. 1 (BNCGVN70A01H501H): il campo \"Cognome\" non è valido (carattere non "
                           "ammesso: U+200B). Il file non viene generato."));
}

TEST(CuFile, ChecksRefuseInOrderWithTheirMessages) {
  using Change = std::function<void(CuFileInput&)>;
  // A change made to the small valid input, and the exact message it must be refused with.
  struct Case {
    Change change;
    QString message;
  };
  // The return type is spelled out as a reference; without it the lambda would return a copy and
  // the changes would never reach the input.
  const auto row0 = [](CuFileInput& in) -> CuPayeeRow& { return in.rows[0]; };
  const QString end = QStringLiteral(". Il file non viene generato.");
  // Each input passes the checks that come before the one meant, and some break a later one as
  // well, which fixes the order. With an intermediary but neither date nor type of commitment, the
  // date is asked for first; once it is given, the type is. A cancellation with two payees and no
  // protocol is refused for the payees.
  const Case cases[] = {
      {[](CuFileInput& in) { in.cover.fiscalCode = QStringLiteral("   "); },
       QStringLiteral("Non è stato inserito il codice fiscale. Il file non viene generato.")},
      {[](CuFileInput& in) { in.cover.name.clear(); }, QStringLiteral("Non è stata inserita la denominazione")},
      {[](CuFileInput& in) { in.cover.intermediaryFiscalCode = QStringLiteral("12345678903"); in.cover.commitmentDate = QStringLiteral("__/__/____"); },
       QStringLiteral("Non è stata inserita la data dell'impegno")},
      {[](CuFileInput& in) { in.cover.intermediaryFiscalCode = QStringLiteral("12345678903"); in.cover.commitmentDate = QStringLiteral("10/02/2016"); },
       QStringLiteral("Non è stato selezionato il tipo di impegno a trasmettere la dichiarazione")},
      {[](CuFileInput& in) { in.cover.certificationDate = QStringLiteral("__/__/____"); },
       QStringLiteral("Non è stata inserita la data della certificazione")},
      {[](CuFileInput& in) { in.rows.clear(); }, QStringLiteral("Non è stato inserito nessun dato certificazione")},
      {[](CuFileInput& in) { setKind(in, CuCommunicationKind::Cancellation); in.rows.append(in.rows[0]); },
       QStringLiteral("In caso di annullamento deve essere inserito un solo mominativo corrispondente alla certificazione da annullare")},
      {[](CuFileInput& in) { setKind(in, CuCommunicationKind::Cancellation); in.cover.progressive = QStringLiteral("1"); },
       QStringLiteral("In caso di annullamento certificazione deve essere inserito il protocollo")},
      {[](CuFileInput& in) { setKind(in, CuCommunicationKind::Cancellation); in.cover.protocol = QStringLiteral("1"); },
       QStringLiteral("In caso di annullamento certificazione deve essere inserito il progressivo")},
      {[](CuFileInput& in) { in.cover.surname = QStringLiteral("ROSSI"); },
       QStringLiteral("Inserire la denominazione oppure il cognome e il nome del sostituto, non entrambi")},
      {[](CuFileInput& in) { setKind(in, CuCommunicationKind::Substitution); in.cover.progressive = QStringLiteral("1"); },
       QStringLiteral("In caso di comunicazione sostitutiva deve essere inserito il protocollo")},
      {[](CuFileInput& in) { setKind(in, CuCommunicationKind::Substitution); in.cover.protocol = QStringLiteral("1"); },
       QStringLiteral("In caso di comunicazione sostitutiva deve essere inserito il progressivo")},
      {[](CuFileInput& in) { in.cover.fiscalCode = QStringLiteral("00743110158"); },
       QStringLiteral("Il campo \"Codice fiscale\" non è valido (codice fiscale errato)") + end},
      {[](CuFileInput& in) { in.cover.intermediaryFiscalCode = QStringLiteral("RSSMRA85T10A562T"); in.cover.commitment = 1;
                             // The commitment's type and date are filled in so that the
                             // missing-data checks pass and the wrong last character of the code
                             // is what gets reported.
                             in.cover.commitmentDate = QStringLiteral("10/02/2016"); },
       QStringLiteral("Il campo \"Codice fiscale intermediario\" non è valido (codice fiscale errato)") + end},
      {[](CuFileInput& in) { in.cover.representativeFiscalCode = QStringLiteral("RSSMRA85T10A56"); },
       QStringLiteral("Il campo \"Codice fiscale del rappresentante\" non è valido (codice fiscale errato)") + end},
      {[](CuFileInput& in) { in.cover.representativeCompanyCode = QStringLiteral("RSSMRA85T10A562S"); },
       QStringLiteral("Il campo \"Cod. fiscale società\" non è valido (partita IVA errata)") + end},
      {[](CuFileInput& in) { setKind(in, CuCommunicationKind::Substitution); in.cover.protocol = QStringLiteral("123456789012345678");
                             // Eighteen digits, one more than the record's 17 columns: a number
                             // that is too long gets the same message as one with other characters
                             // in it.
                             in.cover.progressive = QStringLiteral("1"); },
       QStringLiteral("Il campo \"Protocollo della comunicazione da sostituire o annullare\" non è valido (solo cifre)") + end},
      {[](CuFileInput& in) { setKind(in, CuCommunicationKind::Cancellation); in.cover.protocol = QStringLiteral("1");
                             // Seven digits against the six columns of the progressive.
                             in.cover.progressive = QStringLiteral("1234567"); },
       QStringLiteral("Il campo \"Progressivo attribuito  da sostituire o da annullare\" non è valido (solo cifre)") + end},
      {[](CuFileInput& in) { in.cover.intermediaryFiscalCode = QStringLiteral("12345678903"); in.cover.commitment = 2;
                             // Well formed but not in the calendar, so the date has to be checked
                             // as a date and not just by its shape.
                             in.cover.commitmentDate = QStringLiteral("30/02/2016"); },
       QStringLiteral("Il campo \"Data impegno\" non è valido (data errata)") + end},
      {[](CuFileInput& in) { in.cover.certificationDate = QStringLiteral("28/02/2216"); },
       QStringLiteral("Il campo \"Data della certificazione\" non è valido (data errata)") + end},
      {[&](CuFileInput& in) { row0(in).cell(0).clear(); },
       QStringLiteral("Certificazione n. 1 (BIANCHI): il campo \"Cod. fiscale\" non è valido (codice fiscale errato)") + end},
      {[&](CuFileInput& in) { row0(in).cell(15) = QStringLiteral("12345678901"); },
       QStringLiteral("Certificazione n. 1 (BNCGVN70A01H501H): il campo \"C.F. rappresentante\" non è valido (codice fiscale errato)") + end},
      {[&](CuFileInput& in) { row0(in).cell(4) = QStringLiteral("29/02/1971"); },
       QStringLiteral("Certificazione n. 1 (BNCGVN70A01H501H): il campo \"Data nasc.\" non è valido (data errata)") + end},
      {[&](CuFileInput& in) { row0(in).cell(28) = QStringLiteral("-5,00"); },
       QStringLiteral("Certificazione n. 1 (BNCGVN70A01H501H): il campo \"Ritenute a titolo di acconto\" non è valido (importo errato)") + end},
      {[&](CuFileInput& in) { row0(in).cell(23) = QStringLiteral("12a"); },
       QStringLiteral("Certificazione n. 1 (BNCGVN70A01H501H): il campo \"Ammontare lordo corrisposto\" non è valido (importo errato)") + end},
      {[&](CuFileInput& in) { row0(in).cell(41) = QStringLiteral("99999999999999,99"); },
       QStringLiteral("Certificazione n. 1 (BNCGVN70A01H501H): il campo \"Spese rimborsate\" non è valido (importo errato)") + end},
      {[](CuFileInput& in) { in.cover.address = QStringLiteral("Ulica Łódzka"); },
       QStringLiteral("Il campo \"Indirizzo\" non è valido (carattere non ammesso: Ł)") + end},
      {[&](CuFileInput& in) { row0(in).cell(5) = QStringLiteral("ROMA\tEUR"); },
       QStringLiteral("Certificazione n. 1 (BNCGVN70A01H501H): il campo \"Comune\" non è valido (carattere non ammesso: U+0009)") + end},
      {[](CuFileInput& in) { in.rows = QList<CuPayeeRow>(CuMaxCertifications + 1, in.rows[0]); },
       QStringLiteral("Una comunicazione può contenere al massimo 99.999 certificazioni")},
  };
  for (const Case& c : cases) {
    // Every case starts from a fresh valid input, so the refusal can only come from its own
    // change.
    CuFileInput in = smallCuInput();
    c.change(in);
    const Outcome outcome = checkCuFileInput(CuEditionId::Cu2015, in);
    EXPECT_TRUE(outcome.refused()) << c.message.toStdString();
    EXPECT_EQ(outcome.message, c.message);
    // All refusals share one style and leave title and focus empty, so the field at fault is named
    // only in the message.
    EXPECT_EQ(outcome.style, 48);
    EXPECT_EQ(outcome.title, QString());
    EXPECT_EQ(outcome.focus, QString());
  }
}

} // namespace
} // namespace zenfo::test
