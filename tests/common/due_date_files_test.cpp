// The customer and supplier due-date files as a new company gets them: their layout, their
// counters, the records and the indexes the due-date windows walk, and their open and close.
#include "common/data_file_access.h"
#include "common/work_session.h"

#include "company_year_fixture.h"

namespace zenfo::test {
namespace {

class DueDateFiles : public CompanyYearTest {
protected:
  struct Book {
    ContextFileId file;
    DueBook book;
    const char* templateText;
    const char* counter;
    void (*open)();
    void (*close)();
    const char* archive;
    const char* closePosition;

    std::string_view prefix() const { return workingContext().file(file).prefix; }
    int32_t handle() const { return dueBookTable(book).handle(); }
  };

  static std::vector<Book> books() {
    return {{ContextFileId::CustomerDues, DueBook::Customers, "$,$,x5$,#,x8$,$,x13$,$,$,$,$,#,#", "scaclird",
             OpenCustomerDueFile, CloseCustomerDueFile, "scad. clienti rd", "50"},
            {ContextFileId::SupplierDues, DueBook::Suppliers, "$,$,x5$,#,x8$,$,x13$,$,$,$", "scafornrd",
             OpenSupplierDueFile, CloseSupplierDueFile, "scad. fornitori", "51"}};
  }

  // A due date as a generator writes it: open, spares empty and zero.
  static DueDateRecord due(const QString& partyKey, const QString& dueDate, double amount) {
    DueDateRecord r;
    r.InvoiceNumber = "00017";
    r.InvoiceDate = "20160115";
    r.PartyKey = partyKey;
    r.DueAmount = amount;
    r.DueDate = dueDate;
    r.PartyDueKey = partyKey + dueDate;
    r.PaymentKind = "rb";
    return r;
  }

  // The primary keys met walking `index` from the first value not below `from`, while the
  // indexed value starts with `from`.
  static std::vector<std::string> walk(int32_t handle, int index, const std::string& from) {
    std::vector<std::string> keys;
    std::string value, key;
    isam::Record record;
    isam::Status status = VmxGet(handle, index, isam::Find, from, value, key, record);
    if (status != 0) status = VmxGet(handle, index, isam::Next, from, value, key, record);
    while (status == 0 && value.starts_with(from)) {
      keys.push_back(key);
      status = VmxGet(handle, index, isam::Next, from, value, key, record);
    }
    return keys;
  }
};

TEST_F(DueDateFiles, ANewCompanyHasBothBooksEmptyWithTheirLayoutAndCountersAtZero) {
  for (const Book& b : books()) {
    SCOPED_TRACE(b.prefix());
    b.open();
    ASSERT_EQ(IsamStatus, 0);
    std::string templateText;
    int keyLength = 0;
    ASSERT_TRUE(isam::fileLayout(b.handle(), templateText, keyLength));
    EXPECT_EQ(templateText, b.templateText);
    EXPECT_EQ(keyLength, 8);
    EXPECT_TRUE(dump(b.prefix()).empty());
    ASSERT_TRUE(counter(b.counter));
    EXPECT_EQ(counter(b.counter)->CounterValue, 0);
    b.close();
    EXPECT_EQ(IsamStatus, 0);
    EXPECT_EQ(b.handle(), 0);
  }
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(DueDateFiles, RecordsComeBackWholeThroughEachIndexInTheOrderTheWindowsNeed) {
  for (const Book& b : books()) {
    SCOPED_TRACE(b.prefix());
    // Party 00051 has three due dates written out of date order; 00052 one in between.
    const std::vector<std::pair<std::string, DueDateRecord>> records{
        {"00000001", due("00051", "20160331", 333.33)},
        {"00000002", due("00052", "20160215", 10)},
        {"00000003", due("00051", "20160229", 333.34)},
        {"00000004", due("00051", "20160430", -0.01)}};
    b.open();
    ASSERT_EQ(IsamStatus, 0);
    const Table<DueDateRecord> table(workingContext().file(b.file), b.handle());
    for (const auto& [key, record] : records) ASSERT_EQ(table.put(key, record, isam::InsertOnly), 0);

    std::string indexValue, key;
    isam::Record values;
    ASSERT_EQ(VmxGet(b.handle(), 0, isam::Find, "00000003", indexValue, key, values), 0);
    EXPECT_EQ(values.size(), DueDateRecord::fieldCount(b.book));
    DueDateRecord back;
    ASSERT_TRUE(DueDateRecord::fromRecord(values, back, b.book));
    EXPECT_EQ(back, records[2].second);

    // A document's due dates by party in creation order (index 3), the schedule by date
    // (index 5), a party's card by date (index 7, all 13 characters of PartyKey + DueDate).
    EXPECT_EQ(walk(b.handle(), 3, "00051"), (std::vector<std::string>{"00000001", "00000003", "00000004"}));
    EXPECT_EQ(walk(b.handle(), 5, "201602"), (std::vector<std::string>{"00000002", "00000003"}));
    EXPECT_EQ(walk(b.handle(), 7, "00051"), (std::vector<std::string>{"00000003", "00000001", "00000004"}));
    b.close();
  }
}

TEST_F(DueDateFiles, AFailedCloseIsLoggedAtItsOwnPosition) {
  for (const Book& b : books()) {
    SCOPED_TRACE(b.prefix());
    b.open();
    ASSERT_EQ(IsamStatus, 0);
    EXPECT_EQ(VmxClose(b.handle()), 0); // closed behind the wrapper's back: its own close now fails
    b.close();
    EXPECT_NE(IsamStatus, 0);
    EXPECT_EQ(b.handle(), 0);
  }
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(logEntries(),
            (QStringList{"Errore:  5 Operazione: chiusura file Archivio: scad. clienti rd Posizione:  50",
                         "Errore:  5 Operazione: chiusura file Archivio: scad. fornitori Posizione:  51"}));
}

} // namespace
} // namespace zenfo::test
