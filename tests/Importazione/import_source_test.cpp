// Reading customers and suppliers from an Access archive and from Excel workbooks.
#include "Importazione/import_source.h"

#include "generated_workbook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zenfo::test {
namespace {

// The directory macro has to expand to a string literal, because it is joined to the rest of the
// path at compile time.
const QString AccessFixture = QStringLiteral(ZENFO_SHARED_FIXTURES_DIR "/import/nwind.mdb");

// Reports a failed opening without stopping the test and may then return a null pointer, so each
// caller asserts the source before using it. An ASSERT cannot stand here, since it returns without
// a value and this function has one to return.
std::unique_ptr<ImportSource> openAccessFixture() {
  auto opened = openImportSource(AccessFixture);
  EXPECT_TRUE(opened.failure.isEmpty()) << opened.failure.toStdString();
  // The source is a member of a local, which a return does not move by itself, and a unique_ptr
  // cannot be copied.
  return std::move(opened.source);
}

// A macro and not a function: GTEST_SKIP returns from the function it stands in, so inside a
// helper it would leave only the helper and the test would run on.
#define SKIP_WITHOUT_ACCESS_FIXTURE()                                                       \
  if (!QFile::exists(AccessFixture))                                                        \
  GTEST_SKIP() << "the shared fixture " << AccessFixture.toStdString()                      \
               << " is absent: check out ../shared beside the repository"

TEST(AccessSource, ListsTheUserTablesInCatalogueOrder) {
  SKIP_WITHOUT_ACCESS_FIXTURE();
  const auto source = openAccessFixture();
  ASSERT_TRUE(source);
  // The order is compared too, and it is not alphabetical: sorting the names would fail here, as
  // would letting the system tables in.
  EXPECT_EQ(source->tables(),
            (QStringList{"Order Details", "Orders", "Products", "Shippers", "Categories", "Customers",
                         "Employees", "Suppliers", QString::fromUtf8("Umsätze")}));
}

TEST(AccessSource, ReadsEveryRowAndFieldAsStored) {
  SKIP_WITHOUT_ACCESS_FIXTURE();
  const auto source = openAccessFixture();
  ASSERT_TRUE(source);
  // One table with its size, its headings and a single row to compare in full. The row is found by
  // its first field, so the check does not depend on the order in which rows are read.
  struct Case {
    QString table;
    size_t rows;
    QStringList fields;
    QStringList values;  // the row whose first field matches
  };
  const QStringList customerFields{"CustomerID", "CompanyName", "ContactName", "ContactTitle",
                                   "Address",    "City",        "Region",      "PostalCode",
                                   "Country",    "Phone",       "Fax"};
  const QStringList supplierFields{"SupplierID", "CompanyName", "ContactName", "ContactTitle",
                                   "Address",    "City",        "Region",      "PostalCode",
                                   "Country",    "Phone",       "Fax",         "HomePage"};
  const std::vector<Case> cases = {
      // an accented name, a postcode with its leading zero, an empty region and fax
      {"Customers", 91, customerFields,
       {"ANTON", QString::fromUtf8("Antonio Moreno Taquería"), "Antonio Moreno", "Owner",
        "Mataderos  2312", QString::fromUtf8("México D.F."), "", "05023", "Mexico", "(5) 555-3932", ""}},
      {"Customers", 91, customerFields,
       {"SPLIR", "Split Rail Beer & Ale", "Art Braunschweiger", "Sales Manager", "P.O. Box 555",
        "Lander", "WY", "82520", "USA", "(307) 555-4680", "(307) 555-6525"}},
      {"Suppliers", 29, supplierFields,
       {"11", QString::fromUtf8("Heli Süßwaren GmbH & Co. KG"), "Petra Winkler", "Sales Manager",
        QString::fromUtf8("Tiergartenstraße 5"), "Berlin", "", "10785", "Germany", "(010) 9984510",
        "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table.toStdString());
    const auto read = source->readTable(c.table);
    ASSERT_TRUE(read.ok()) << read.failure.toStdString();
    EXPECT_EQ(read.table.fields, c.fields);
    ASSERT_EQ(read.table.rows.size(), c.rows);
    // An empty field must still take its place as an empty text, or the values after it would
    // slide under the wrong headings. The check also ensures that front() below has an element to
    // return.
    for (const auto& row : read.table.rows) ASSERT_EQ(row.size(), c.fields.size());
    const auto row = std::find_if(read.table.rows.begin(), read.table.rows.end(),
                                  [&](const QStringList& r) { return r.front() == c.values.front(); });
    // Fatal, because the next line would otherwise dereference the end iterator when no row has
    // the wanted key.
    ASSERT_NE(row, read.table.rows.end());
    EXPECT_EQ(*row, c.values);
  }
}

TEST(AccessSource, ConvertsNumbersDatesAndYesNo) {
  SKIP_WITHOUT_ACCESS_FIXTURE();
  const auto source = openAccessFixture();
  ASSERT_TRUE(source);
  const auto products = source->readTable("Products");
  ASSERT_TRUE(products.ok());
  const auto& fields = products.table.fields;
  const auto& chai = products.table.rows.front();
  // A price keeps its four decimals and takes a decimal comma, while a whole number has neither. A
  // yes/no field reads as a digit, here 0.
  EXPECT_EQ(chai[fields.indexOf("UnitPrice")], "18,0000");
  EXPECT_EQ(chai[fields.indexOf("UnitsInStock")], "39");
  EXPECT_EQ(chai[fields.indexOf("Discontinued")], "0");
  // The numeric columns are told as numbers, whatever format other than zeros they have; texts and
  // yes/no are not.
  QStringList numbers;
  for (const int column : products.table.numberColumns(0)) numbers << fields[column];
  EXPECT_EQ(numbers, (QStringList{"ProductID", "SupplierID", "CategoryID", "UnitPrice", "UnitsInStock",
                                  "UnitsOnOrder", "ReorderLevel"}));
  const auto orders = source->readTable("Orders");
  ASSERT_TRUE(orders.ok());
  const auto orderDate = orders.table.rows.front()[orders.table.fields.indexOf("OrderDate")];
  // Only the form is checked, not a particular day. An empty text or another order of day, month
  // and year with a month above 12 gives an invalid date.
  EXPECT_TRUE(QDate::fromString(orderDate, "dd/MM/yyyy").isValid()) << orderDate.toStdString();
}

TEST(AccessSource, DatesOutsideTheLibrarysRangeReadAsEmpty) {
  // These call the conversion directly on texts, so they run without the archive. A date that is
  // accepted comes back unchanged; one that is not, such as day 30 of February, becomes an empty
  // text and not a neighbouring day.
  const struct {
    const char* library;
    const char* expected;
  } cases[] = {
      {"05/03/2016", "05/03/2016"},
      {"31/12/1899", "31/12/1899"}, // the first day the library counts from
      {"29/02/2016", "29/02/2016"},
      {"00/01/1900", ""},           // before 1900 or the year 9999: out of its range
      {"30/02/2016", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(accessDateText(QString::fromLatin1(c.library)), c.expected) << c.library;
}

TEST(AccessSource, ReadsATableNamedWithAnAccentAndRefusesAnUnknownOne) {
  SKIP_WITHOUT_ACCESS_FIXTURE();
  const auto source = openAccessFixture();
  ASSERT_TRUE(source);
  EXPECT_TRUE(source->readTable(QString::fromUtf8("Umsätze")).ok());
  // A name must match a listed table exactly: "customers" is refused although "Customers" exists,
  // and so are a system table and an empty name.
  for (const QString name : {"Customers]; DROP", "customers", "MSysObjects", ""}) {
    const auto read = source->readTable(name);
    EXPECT_FALSE(read.ok()) << name.toStdString();
    EXPECT_TRUE(read.table.rows.empty());
  }
}

TEST(AccessSource, AWholeNumberShownThroughZerosGetsThemBack) {
  // The count of zeros is a minimum width: 184 through five zeros gains two, giving 00184, while
  // 123456 is already longer and is not cut. A format with anything besides zeros, or a number
  // with a sign or decimals, gives no result.
  const struct {
    const char* number;
    const char* format;
    // No value differs from an unchanged text: 184 through "000" does have a shown form, which
    // happens to be equal to the number.
    std::optional<QString> shown;
  } cases[] = {
      {"184", "00000", "00184"},
      {"184", "000", "184"},
      {"123456", "00000", "123456"},
      {"184", "", std::nullopt},
      {"184", "General Number", std::nullopt},
      {"184", "#00000", std::nullopt},
      {"18,5", "00000", std::nullopt},
      {"-184", "00000", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shownThroughZeros(QString::fromLatin1(c.number), QString::fromLatin1(c.format)), c.shown)
        << c.number << " " << c.format;
}

// Two sheets: texts, whole and decimal numbers, dates and an empty cell.
QString writeTwoSheets(const QString& folder) {
  // The CAP column mixes a text and a number on purpose. A None is skipped, so that cell does not
  // exist in the sheet, and dates need their own style because a workbook stores them as plain
  // numbers told apart only by their format.
  const QString script = QStringLiteral(R"(
import sys, datetime, xlwt
book = xlwt.Workbook(encoding='utf-8')
dates = xlwt.easyxf(num_format_str='DD/MM/YYYY')
clienti = book.add_sheet('Clienti')
rows = [
  ['Ragione sociale', 'CAP', 'Fido', 'Sconto', 'Nascita', 'Note'],
  ['Caffè & Dolci srl', '00184', 1200, 12.5, datetime.date(1987, 2, 9), None],
  ['Rossi Mario', 184, -3.0, 0.25, datetime.date(2024, 12, 31), 'ok'],
]
for r, row in enumerate(rows):
  for c, value in enumerate(row):
    if value is None: continue
    if isinstance(value, datetime.date): clienti.write(r, c, value, dates)
    else: clienti.write(r, c, value)
fornitori = book.add_sheet('Fornitori àè')
fornitori.write(0, 0, 'Nome')
fornitori.write(1, 0, 'Bianchi spa')
book.save(sys.argv[1])
)");
  return writeWorkbook(folder + "/fonti.xls", script);
}

TEST(ExcelSource, ListsTheSheetsAndConvertsTheCells) {
  // Declared before the source, so it is destroyed after it and the workbook is still there while
  // the source is open.
  QTemporaryDir folder;
  const auto opened = openImportSource(writeTwoSheets(folder.path()));
  ASSERT_TRUE(opened.source) << opened.failure.toStdString();
  EXPECT_EQ(opened.source->tables(), (QStringList{"Clienti", QString::fromUtf8("Fornitori àè")}));

  const auto read = opened.source->readTable("Clienti");
  ASSERT_TRUE(read.ok()) << read.failure.toStdString();
  EXPECT_EQ(read.table.fields, (QStringList{"Ragione sociale", "CAP", "Fido", "Sconto", "Nascita", "Note"}));
  ASSERT_EQ(read.table.rows.size(), 2u);
  // The heading row is not counted, so row 0 is the first customer. The cell that was not written
  // comes back as an empty text.
  EXPECT_EQ(read.table.rows[0],
            (QStringList{QString::fromUtf8("Caffè & Dolci srl"), "00184", "1200", "12,5", "09/02/1987", ""}));
  EXPECT_EQ(read.table.rows[1], (QStringList{"Rossi Mario", "184", "-3", "0,25", "31/12/2024", "ok"}));
  // The number cells are told, so that a code kept as a number can get its zeros back; a number
  // typed as text ("00184") and a date are none.
  EXPECT_EQ(read.table.numberCells, (std::vector<SourceCell>{{0, 2}, {0, 3}, {1, 1}, {1, 2}, {1, 3}}));
  EXPECT_EQ(read.table.numberColumns(1), (QList<int>{1, 2, 3}));

  const auto second = opened.source->readTable(QString::fromUtf8("Fornitori àè"));
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(second.table.fields, QStringList{"Nome"});
  EXPECT_EQ(second.table.rows, std::vector<QStringList>{{"Bianchi spa"}});
  EXPECT_FALSE(opened.source->readTable("Foglio3").ok());
}

// A few KB that declare a table far larger than a list of customers: refused by its declared size,
// before a row is read, while the rest of the source still reads.
TEST(ImportSource, RefusesATableDeclaredPastAMillionCells) {
  QTemporaryDir folder;
  struct Case {
    // The refusal is compared word for word; other names a table of the same file that must still
    // be readable afterwards.
    QString path, table, refusal, other;
  };
  std::vector<Case> cases = {
      {writeSheetDeclaring(folder.filePath("enorme.xls"), 65536, 256), "Clienti",
       "Il foglio Clienti ha 65.536 righe e 256 colonne (16.777.216 celle): troppo grande per un elenco di "
       "clienti o fornitori, che ne può avere al massimo 1.000.000",
       "Fornitori"},
  };
  // The workbook case runs even without the archive, so this test adds a case when the fixture
  // exists and does not skip.
  if (QFile::exists(AccessFixture)) {
    // The table definition of Customers (91 rows of 11 fields) in a copy, declaring 100,000 rows.
    QFile fixture(AccessFixture);
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QByteArray archive = fixture.readAll();
    constexpr qsizetype Page = 2048;  // Access 97: rows at 12, columns at 25 of the definition
    // Reads a little-endian number from its highest byte down: 5B 00 00 00 gives 91. At most four
    // bytes fit the result.
    const auto count = [&](qsizetype at, int bytes) {
      quint32 value = 0;
      for (int i = bytes - 1; i >= 0; --i) value = value << 8 | quint8(archive[at + i]);
      return value;
    };
    std::vector<qsizetype> found;
    // Only whole pages are visited, which keeps the offsets read below inside the archive.
    for (qsizetype page = 0; page + Page <= archive.size(); page += Page)
      if (archive.mid(page, 2) == "\x02\x01" && count(page + 12, 4) == 91 && count(page + 25, 2) == 11)
        found.push_back(page);
    // With no match there would be nothing to patch, and with several the wrong table might be
    // changed.
    ASSERT_EQ(found.size(), 1u);
    // 100,000 rows of 11 fields make 1,100,000 cells, just past the limit, though the rows stored
    // are still 91.
    const quint32 declared = 100000;
    // Four bytes replace four, so everything after them stays at its offset.
    archive.replace(found[0] + 12, 4, QByteArray(reinterpret_cast<const char*>(&declared), 4));
    // The file is closed, and its bytes written out, when this block ends, before the loop below
    // opens it.
    QFile copy(folder.filePath("clienti.mdb"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(archive);
    cases.push_back({copy.fileName(), "Customers",
                     "La tabella Customers ha 100.000 righe e 11 colonne (1.100.000 celle): troppo grande per un "
                     "elenco di clienti o fornitori, che ne può avere al massimo 1.000.000",
                     "Shippers"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table.toStdString());
    const auto opened = openImportSource(c.path);
    ASSERT_TRUE(opened.source) << opened.failure.toStdString();
    // Staying at zero shows that the refusal came before a row was handed over, not after some had
    // been delivered.
    int rows = 0;
    const QString failure = opened.source->streamTable(c.table, {[](const QStringList&) {},
                                                                 [&](QStringList&&) { ++rows; }});
    EXPECT_EQ(failure, c.refusal);
    EXPECT_EQ(rows, 0);
    // Asked of the same source, so a refused table must not leave it unusable.
    EXPECT_TRUE(opened.source->readTable(c.other).ok());
  }
}

TEST(ImportSourceOpening, RefusesWhatIsNoAccessArchiveNorExcelWorkbook) {
  QTemporaryDir folder;
  // Returns the full path; the file is closed on leaving the lambda, so its content is on disk
  // before it is opened as a source.
  const auto write = [&](const QString& name, const QByteArray& content) {
    QFile file(folder.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return file.fileName();
  };
  const QStringList paths = {
      folder.filePath("assente.mdb"),
      write("testo.mdb", "Ragione sociale;CAP\nRossi;00184\n"),
      write("vuoto.xls", ""),
      // a workbook of the newer kind is a zip archive
      write("nuovo.xlsx", QByteArray("PK\x03\x04", 4) + QByteArray(60, '\0')),
      // the right signature over a broken body
      write("rotto.xls", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, 'x')),
      write("rotto.mdb", QByteArray(4, '\0') + "Standard Jet DB" + QByteArray(100, 'x')),
  };
  for (const auto& path : paths) {
    const auto opened = openImportSource(path);
    EXPECT_FALSE(opened.source) << path.toStdString();
    // A missing file, an empty one, a foreign format and a broken body all end in the same text,
    // with no source.
    EXPECT_EQ(opened.failure, UnreadableSourceText) << path.toStdString();
  }
}

} // namespace
} // namespace zenfo::test
