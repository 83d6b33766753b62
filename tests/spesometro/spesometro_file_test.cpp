// The Spesometro telematic file: the expected files against the composer and the layout check,
// the refusals before anything is written, and the layout check finding each fault where it is.
#include "common/ansi_text.h"
#include "spesometro/spesometro_file.h"
#include "spesometro/spesometro_file_check.h"
#include "spesometro_file_fixture.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <functional>

namespace zenfo::test {
namespace {

const char* const kGoldens[] = {"spe_legal", "spe_natural", "spe_empty"};

QString firstFinding(const QByteArray& bytes) {
  const QList<FixedFileFinding> findings = validateSpesometroFile(bytes);
  return findings.isEmpty() ? QString() : describeFixedFileFinding(findings.first());
}

TEST(SpesometroFile, EachExpectedFileIsWhatItsInputComposesAndPassesTheLayoutCheck) {
  for (const char* name : kGoldens) {
    SCOPED_TRACE(name);
    const SpesometroInput input = spesometroInputFromWork(QString::fromLatin1(name));
    const QByteArray expected = spesometroExpectedBytes(QString::fromLatin1(name) + QStringLiteral(".spe"));
    ASSERT_FALSE(expected.isEmpty());
    const Outcome checked = checkSpesometroInput(input);
    EXPECT_TRUE(checked.done()) << checked.message.toStdString();
    EXPECT_EQ(firstFinding(expected), QString());
    const QByteArray composed = composeSpesometroFile(input).value();
    ASSERT_EQ(composed.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
      ASSERT_EQ(composed[i], expected[i]) << "line " << i / 1900 + 1 << ", column " << i % 1900 + 1;
  }
}

using Change = std::function<void(SpesometroInput&)>;

WorkingRow& row(SpesometroInput& in, Quadro q, int index) { return in.lists[size_t(q)][size_t(index)]; }
QString& spesometroFileCell(SpesometroInput& in, Quadro q, int index, int column) {
  return row(in, q, index).cells[size_t(column - 1)].text;
}

TEST(SpesometroFile, RefusalsComeInOrderWithTheirMessages) {
  const QString cf = QStringLiteral("Il campo \"%1\" non è valido (%2). Il file non viene generato.");
  const QString rowText = QStringLiteral("Quadro %1, riga %2 (%3): il campo \"%4\" non è valido (%5). Il file non viene generato.");
  struct Case {
    const char* golden;
    Change change;
    QString message;
  };
  const Case cases[] = {
      // The window's twelve.
      {"spe_legal", [](auto& in) { in = SpesometroInput{}; },
       QStringLiteral("Non è stato inserito il codice fiscale. Il file non viene generato.")},
      {"spe_legal", [](auto& in) { in.cover.vatNumber = QStringLiteral("  "); }, QStringLiteral("Non è stata inserita la partita iva")},
      {"spe_legal", [](auto& in) { in.cover.activityCode.clear(); }, QStringLiteral("Non è stata inserito il codice attività")},
      {"spe_legal", [](auto& in) { in.cover.telephone.clear(); in.cover.email.clear(); },
       QStringLiteral("E' richiesto l'inserimento del telefono o dell'email")},
      {"spe_legal", [](auto& in) { in.cover.companyName.clear(); }, QStringLiteral("Non è stata inserita la denominazione")},
      {"spe_natural", [](auto& in) { in.cover.surname.clear(); }, QStringLiteral("Non è stato inserito il cognome")},
      {"spe_natural", [](auto& in) { in.cover.firstName.clear(); }, QStringLiteral("Non è stato inserito il nome")},
      {"spe_natural", [](auto& in) { in.cover.birthDate = QStringLiteral("__/__/____"); },
       QStringLiteral("Non è stata inserita la data di nascita")},
      {"spe_natural", [](auto& in) { in.cover.birthTown.clear(); }, QStringLiteral("Non è stato inserito il comune di nascita")},
      {"spe_natural", [](auto& in) { in.cover.birthProvince.clear(); },
       QStringLiteral("Non è stato inserita la provincia di nascita")},
      {"spe_natural", [](auto& in) { in.cover.commitmentDate = QStringLiteral("__/__/____"); },
       QStringLiteral("Non è stata inserita la data dell'impegno")},
      {"spe_natural", [](auto& in) { in.commitment = 0; },
       QStringLiteral("Non è stato selezionato il tipo di impegno a trasmettere la dichiarazione")},
      // Then the file's own.
      {"spe_natural", [](auto& in) { in.cover.documentProtocol.clear(); },
       QStringLiteral("In caso di comunicazione sostitutiva devono essere inseriti i protocolli della comunicazione da sostituire")},
      {"spe_natural", [](auto& in) { in.cover.declarantFiscalCode = QStringLiteral(" "); },
       QStringLiteral("Non è stato inserito il codice fiscale del dichiarante")},
      {"spe_natural", [](auto& in) { in.chargeCode.clear(); },
       QStringLiteral("Non è stato selezionato il codice carica del dichiarante")},
      {"spe_legal", [](auto& in) { in.cover.fiscalCode = QStringLiteral("00743110158"); },
       cf.arg(QStringLiteral("Codice fiscale"), QStringLiteral("codice fiscale errato"))},
      {"spe_legal", [](auto& in) { in.cover.fiscalCode = QStringLiteral("../../x"); },
       cf.arg(QStringLiteral("Codice fiscale"), QStringLiteral("codice fiscale errato"))},
      {"spe_legal", [](auto& in) { in.cover.vatNumber = QStringLiteral("01234567890"); },
       cf.arg(QStringLiteral("Partita IVA"), QStringLiteral("partita IVA errata"))},
      {"spe_natural", [](auto& in) { in.cover.birthDate = QStringLiteral("30/02/1975"); },
       cf.arg(QStringLiteral("Data di nascita"), QStringLiteral("data errata"))},
      {"spe_natural", [](auto& in) { in.cover.communicationProtocol = QStringLiteral("12345A"); },
       cf.arg(QStringLiteral("Protocollo comunicazione"), QStringLiteral("solo cifre"))},
      {"spe_natural", [](auto& in) { in.cover.documentProtocol = QStringLiteral("1234567"); },
       cf.arg(QStringLiteral("Protocollo documento"), QStringLiteral("solo cifre"))},
      {"spe_natural", [](auto& in) { in.cover.intermediaryFiscalCode = QStringLiteral("GLLPLA60M05H501X"); },
       cf.arg(QStringLiteral("Codice fiscale dell'intermediario che presenta la dichiarazione"), QStringLiteral("codice fiscale errato"))},
      {"spe_natural", [](auto& in) { in.cover.commitmentDate = QStringLiteral("15/13/2015"); },
       cf.arg(QStringLiteral("Data dell'impegno"), QStringLiteral("data errata"))},
      {"spe_natural", [](auto& in) { in.cover.declarantFiscalCode = QStringLiteral("VRDMRA70A01H501A"); },
       cf.arg(QStringLiteral("Codice fiscale del dichiarante"), QStringLiteral("codice fiscale errato"))},
      {"spe_natural", [](auto& in) { in.cover.procedureEnd = QStringLiteral("31/04/2014"); },
       cf.arg(QStringLiteral("Data fine procedura"), QStringLiteral("data errata"))},
      {"spe_natural", [](auto& in) { in.cover.declarantBirthDate = QStringLiteral("29/02/1971"); },
       cf.arg(QStringLiteral("Data nascita del dichiarante"), QStringLiteral("data errata"))},
      {"spe_legal", [](auto& in) { in.cover.companyName = QStringLiteral("Rossi \u20AC Figli \u0141"); },
       cf.arg(QStringLiteral("Ragione sociale"), QStringLiteral("carattere non ammesso: \u0141"))},
      {"spe_legal", [](auto& in) { in.cover.email = QStringLiteral("a\tb@c.it"); },
       cf.arg(QStringLiteral("Email"), QStringLiteral("carattere non ammesso: U+0009"))},
      // A wrong code in each checked column; FN and SE are not checked.
      {"spe_legal", [](auto& in) { spesometroFileCell(in, Quadro::FE, 0, 1) = QStringLiteral("01234567890"); },
       rowText.arg("FE").arg(1).arg("Bianchi & C. snc", "P.IVA", "partita IVA errata")},
      {"spe_legal", [](auto& in) { spesometroFileCell(in, Quadro::FE, 1, 2) = QStringLiteral("RSSMRA85T10A562X"); },
       rowText.arg("FE").arg(2).arg("Verdi Mario", "C.F.", "codice fiscale errato")},
      {"spe_legal", [](auto& in) { spesometroFileCell(in, Quadro::FR, 0, 1) = QStringLiteral("0987654321"); },
       rowText.arg("FR").arg(1).arg("Fornitore Uno spa", "P.IVA", "partita IVA errata")},
      {"spe_natural", [](auto& in) { spesometroFileCell(in, Quadro::NE, 10, 2) = QStringLiteral("rssmra85t10a562"); },
       rowText.arg("NE").arg(11).arg("Rossi Mario", "C.F.", "codice fiscale errato")},
      {"spe_natural", [](auto& in) { spesometroFileCell(in, Quadro::NE, 0, 1) = QStringLiteral("1234567890A"); },
       rowText.arg("NE").arg(1).arg("Cliente 1", "P.IVA", "partita IVA errata")},
      {"spe_natural", [](auto& in) { spesometroFileCell(in, Quadro::NR, 2, 1) = QStringLiteral("09876543218"); },
       rowText.arg("NR").arg(3).arg("Fornitore 3", "P.IVA", "partita IVA errata")},
      {"spe_natural", [](auto& in) { spesometroFileCell(in, Quadro::DF, 4, 1) = QStringLiteral("NRENNA80A41F205"); },
       rowText.arg("DF").arg(5).arg("Neri Anna 5", "C.F.", "codice fiscale errato")},
      // A row without a name is named by its first column that holds anything.
      {"spe_natural", [](auto& in) {
         row(in, Quadro::DF, 4).text = QStringLiteral(" ");
         spesometroFileCell(in, Quadro::DF, 4, 1) = QStringLiteral("NRENNA80A41F205");
       },
       rowText.arg("DF").arg(5).arg("NRENNA80A41F205", "C.F.", "codice fiscale errato")},
      // Dates, amounts, rental kinds, characters, empty rows.
      {"spe_legal", [](auto& in) { spesometroFileCell(in, Quadro::FE, 0, 3) = QStringLiteral("31/06/2014"); },
       rowText.arg("FE").arg(1).arg("Bianchi & C. snc", "Data reg.", "data errata")},
      {"spe_natural", [](auto& in) { spesometroFileCell(in, Quadro::SE, 2, 6) = QStringLiteral("1/2/1965"); },
       rowText.arg("SE").arg(3).arg("Dupont", "Data nascita", "data errata")},  // no name: its first text
      {"spe_legal", [](auto& in) { spesometroFileCell(in, Quadro::FR, 0, 4) = QStringLiteral("1.234,5"); },
       rowText.arg("FR").arg(1).arg("Fornitore Uno spa", "Imposta", "importo errato")},
      {"spe_natural", [](auto& in) { spesometroFileCell(in, Quadro::FN, 0, 12) = QStringLiteral("mille"); },
       rowText.arg("FN").arg(1).arg("Smith & Jones International Trading Company", "Imponibile", "importo errato")},
      {"spe_legal", [](auto& in) { spesometroFileCell(in, Quadro::FE, 1, 9) = QStringLiteral("F - Altro"); },
       rowText.arg("FE").arg(2).arg("Verdi Mario", "Noleggio", "tipo noleggio errato")},
      {"spe_legal", [](auto& in) { spesometroFileCell(in, Quadro::DF, 0, 4) = QStringLiteral("a - Autovetture"); },
       rowText.arg("DF").arg(1).arg("Neri Anna", "Noleggio/Leasing", "tipo noleggio errato")},
      {"spe_natural", [](auto& in) { spesometroFileCell(in, Quadro::SE, 1, 10) = QStringLiteral("GB\u2460"); },
       rowText.arg("SE").arg(2).arg("Acme & Co", "Codice identificativo iva", "carattere non ammesso: \u2460")},
      {"spe_legal", [](auto& in) { in.lists[size_t(Quadro::NR)].push_back(WorkingRow{QStringLiteral("Vuoto"), {}, {}}); },
       rowText.arg("NR").arg(1).arg("Vuoto", "Nominativo", "riga senza dati")},
      {"spe_legal", [](auto& in) { in.lists[size_t(Quadro::NR)].push_back(WorkingRow{QStringLiteral(" "), {{}, {}}, {}}); },
       rowText.arg("NR").arg(1).arg("senza nome", "Nominativo", "riga senza dati")},
      {"spe_legal", [](auto& in) {
         WorkingRow r = row(in, Quadro::FE, 0);
         for (WorkingCell& c : r.cells) c.text = QStringLiteral(" ");
         r.cells[9].text = QStringLiteral("2");  // the register is not written
         in.lists[size_t(Quadro::FE)].push_back(r);
       },
       rowText.arg("FE").arg(3).arg("Bianchi & C. snc", "Nominativo", "riga senza dati")},
  };
  for (const Case& c : cases) {
    SpesometroInput input = spesometroInputFromWork(QString::fromLatin1(c.golden));
    c.change(input);
    const Outcome outcome = checkSpesometroInput(input);
    EXPECT_TRUE(outcome.refused()) << c.message.toStdString();
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.style, 48);
    EXPECT_EQ(outcome.title, QString());
    EXPECT_TRUE(outcome.focus.isEmpty());
  }
}

TEST(SpesometroFile, WhatThePartLeavesOutIsNotChecked) {
  SpesometroInput input = spesometroInputFromWork(QStringLiteral("spe_natural"));
  spesometroFileCell(input, Quadro::FN, 2, 3) = QStringLiteral("XX");      // a state code is not a fiscal code
  spesometroFileCell(input, Quadro::SE, 0, 10) = QStringLiteral("GB-99");  // nor is a foreign VAT code
  spesometroFileCell(input, Quadro::FR, 0, 1) = QStringLiteral("RIEPILOGATIVO");
  input.cover.cafNumber.clear();
  EXPECT_TRUE(checkSpesometroInput(input).done());

  // A legal person is never asked for birth data; without an intermediary its commitment is not read.
  SpesometroInput legal = spesometroInputFromWork(QStringLiteral("spe_legal"));
  legal.cover.birthDate = QStringLiteral("31/02/1970");
  legal.cover.commitmentDate = QStringLiteral("xx");
  legal.cover.cafNumber = QStringLiteral("777");
  legal.commitment = 2;
  legal.cover.surname = QStringLiteral("\u0141ukasz");  // another kind's field is not written
  ASSERT_TRUE(checkSpesometroInput(legal).done());
  EXPECT_EQ(composeSpesometroFile(legal).value(), spesometroExpectedBytes(QStringLiteral("spe_legal.spe")));
}

// The golden with one change at (line, column), and where the check must find it.
struct Mutation {
  const char* what;
  std::function<void(QByteArray&)> change;
  int line;
  int column;
};

qsizetype at(int line, int column) { return qsizetype(line - 1) * 1900 + column - 1; }
void put(QByteArray& bytes, int line, int column, const char* text) { bytes.replace(at(line, column), qstrlen(text), text); }

TEST(SpesometroFileCheck, FindsEachSingleFaultAtItsLineAndColumn) {
  // spe_natural: A, B, D modules 1-14 on lines 3-16, E on 17, Z on 18.
  const Mutation mutations[] = {
      {"a record a byte short", [](QByteArray& b) { b.remove(at(5, 1000), 1); }, 5, 1},
      {"LF without CR", [](QByteArray& b) { b.remove(at(4, 1899), 1); }, 4, 1899},
      {"no A at 1,898", [](QByteArray& b) { put(b, 6, 1898, " "); }, 6, 1898},
      {"a presence flag against the D records", [](QByteArray& b) { put(b, 2, 124, "0"); }, 2, 124},
      {"a module skipped", [](QByteArray& b) { put(b, 9, 18, "00000008"); }, 9, 18},
      {"a row 007 in an FE record", [](QByteArray& b) { put(b, 3, 90 + 20 * 24, "FE007"); }, 3, 90 + 20 * 24},
      {"two cells out of field order", [](QByteArray& b) {
         const QByteArray first = b.mid(at(3, 90), 24), second = b.mid(at(3, 114), 24);
         b.replace(at(3, 90), 24, second);
         b.replace(at(3, 114), 24, first);
       }, 3, 114},
      {"a continuation alone", [](QByteArray& b) { put(b, 13, 90, "FN001010"); }, 13, 114},
      {"an impossible date", [](QByteArray& b) { put(b, 3, 90 + 24 + 8, "        31022014"); }, 3, 90 + 24 + 8},
      {"an amount with a comma", [](QByteArray& b) { put(b, 3, 90 + 3 * 24 + 8, "            1,00"); }, 3, 90 + 3 * 24 + 8},
      {"small letters in an upper-cased field", [](QByteArray& b) { put(b, 2, 221, "Bianchi"); }, 2, 222},
      {"small letters in a D cell", [](QByteArray& b) { put(b, 11, 90 + 10 * 24 + 8, "abcd"); }, 11, 90 + 10 * 24 + 8},
      {"an undefined byte", [](QByteArray& b) { b[at(2, 180)] = char(0x81); }, 2, 180},
      {"an E count one off", [](QByteArray& b) { put(b, 17, 90 + 8, "               8"); }, 17, 98},
      {"Z's count one off", [](QByteArray& b) { put(b, 18, 34, "000000015"); }, 18, 34},
      {"a record after Z", [](QByteArray& b) { b += b.mid(at(18, 1), 1900); }, 19, 1},
      {"a flag without an amount above 999,999", [](QByteArray& b) { put(b, 4, 90 + 5 * 24 + 8, "          999999"); }, 4, 90 + 7 * 24},
      {"the sender against B", [](QByteArray& b) { put(b, 1, 23, "BNCLCU75C12L219V"); }, 1, 23},
      {"a commitment without an intermediary", [](QByteArray& b) { put(b, 2, 571, "                "); }, 1, 21},
      {"a charge out of its list", [](QByteArray& b) { put(b, 2, 398, "13"); }, 2, 398},
      {"ordinary and replacing", [](QByteArray& b) { put(b, 2, 90, "1"); }, 2, 90},
      {"a record type unknown", [](QByteArray& b) { put(b, 10, 1, "C"); }, 10, 1},
      {"two quadri in one record", [](QByteArray& b) { put(b, 4, 114, "FR"); }, 4, 114},
      {"text after the cells", [](QByteArray& b) { put(b, 4, 1800, "X"); }, 4, 1800},
  };
  const QByteArray golden = spesometroExpectedBytes(QStringLiteral("spe_natural.spe"));
  ASSERT_EQ(golden.size(), 18 * 1900);
  for (const Mutation& m : mutations) {
    QByteArray bytes = golden;
    m.change(bytes);
    const QList<FixedFileFinding> findings = validateSpesometroFile(bytes);
    ASSERT_FALSE(findings.isEmpty()) << m.what;
    EXPECT_EQ(findings.first().line, m.line) << m.what << ": " << describeFixedFileFinding(findings.first()).toStdString();
    EXPECT_EQ(findings.first().column, m.column) << m.what << ": " << describeFixedFileFinding(findings.first()).toStdString();
  }
  EXPECT_EQ(firstFinding(QByteArray()), QStringLiteral("Riga 1, colonna 1: file incompleto: mancano i record fino al record Z"));
}

// One FN row per case: the cells the file gives it, code[value] by code[value].
QStringList fnCells(const QString& name, const QStringList& cells) {
  SpesometroInput input = spesometroInputFromWork(QStringLiteral("spe_empty"));
  WorkingRow row{name, {}, {}};
  for (const QString& text : cells) row.cells.push_back({text, CellAlignment::Left});
  row.cells.resize(15);
  input.lists[size_t(Quadro::FN)].push_back(row);
  const QByteArray bytes = composeSpesometroFile(input).value();
  EXPECT_EQ(firstFinding(bytes), QString()) << name.toStdString();
  const QString d = fromAnsi(bytes.mid(2 * 1900, 1897));
  QStringList out;
  for (int column = 89; column + 24 <= d.size() && d.mid(column, 8).trimmed().size(); column += 24)
    out << d.mid(column + 2, 6) + u'[' + d.mid(column + 8, 16) + u']';
  return out;
}

TEST(SpesometroFile, CellFormsAsTheFileWritesThem) {
  struct Case {
    QString name;
    QStringList cells;
    QStringList expected;
  };
  const QString sixteen = QStringLiteral("Abcdefghijklmnop");
  const Case cases[] = {
      {QString(), {"", "", "", "", "Rossi"}, {"001002[ROSSI           ]"}},
      {sixteen, {}, {"001007[ABCDEFGHIJKLMNOP]"}},
      {sixteen + "q", {}, {"001007[ABCDEFGHIJKLMNOP]", "001007[+Q              ]"}},
      {sixteen + "qrstuvwxyz01234", {}, {"001007[ABCDEFGHIJKLMNOP]", "001007[+QRSTUVWXYZ01234]"}},
      {sixteen + "qrstuvwxyz0123456789abc", {}, {"001007[ABCDEFGHIJKLMNOP]", "001007[+QRSTUVWXYZ01234]"}},
      {"Testi", {"", "", "", "", "", "", "", "", "", "", "12345678901234567"},
       {"001007[TESTI           ]", "001013[1234567890123456]"}},  // a plain text is cut at 16
      {"A&&B", {"", "", "", "", "", "", "", "ee", "", "", "", "", "", "E - Altro"},
       {"001005[EE              ]", "001007[A&B             ]", "001014[E               ]"}},
      {"Dati", {"", "", "us", "", "", "29/02/2016", "", "", "1", "01/01/2014", "N 1/a"},
       {"001003[        29022016]", "001006[               1]", "001007[DATI            ]",
        "001009[              US]", "001012[        01012014]", "001013[N 1/A           ]"}},
  };
  for (const Case& c : cases) EXPECT_EQ(fnCells(c.name, c.cells), c.expected) << c.name.toStdString();

  // Every form of amount the list makers produce: whole, decimals with a point or a comma,
  // negative notes, and the flag beside whole euros above 999,999 only.
  const std::pair<const char*, QStringList> amounts[] = {
      {"1500", {"001015[            1500]"}},
      {"1234.5", {"001015[            1234]"}},
      {"3600,5", {"001015[            3600]"}},
      {"-1234", {"001015[            1234]"}},
      {"-0", {"001015[               0]"}},
      {"-.5", {"001015[               0]"}},
      {"999999.99", {"001015[          999999]"}},
      {"1000000", {"001015[         1000000]", "001017[               1]"}},
      {"-1000000", {"001015[         1000000]", "001017[               1]"}},
  };
  for (const auto& [amount, expected] : amounts) {
    QStringList cells(15);
    cells[11] = QString::fromLatin1(amount);
    EXPECT_EQ(fnCells(QStringLiteral("Ditta"), cells).mid(1), expected) << amount;
  }
}

} // namespace
} // namespace zenfo::test
