// The lines of the due-date lists, column by column.
#include "duedates/due_date_lines.h"

#include <gtest/gtest.h>

namespace zenfo {
namespace {

// Compares the text dueListLine builds for a due date, character for character, with the expected
// line for the three kinds of list and the two books. This helper fills in just the record fields
// the cases vary; the party's name is passed to dueListLine separately. For lists whose lines end
// with the record's key, the key is then read back through dueListLineKey, so building and reading
// a line are tested together.
DueDateRecord due(const char* number, const char* invoiceDate, double amount, const char* dueDate, const char* paid,
                  const char* kind) {
  DueDateRecord r;
  r.InvoiceNumber = number;
  r.InvoiceDate = invoiceDate;
  r.DueAmount = amount;
  r.DueDate = dueDate;
  r.PaymentDate = paid;
  r.PaymentKind = kind;
  return r;
}

TEST(DueListLines, KeepTheirColumnsWhateverTheyHold) {
  const struct {
    const char* what;
    DueListKind list;
    // The same list differs by book: a customer's number loses its leading zeros, 00012 becoming
    // 12, while a supplier's is shown as text and cut at 16 characters. The schedule adds the
    // payment kind for suppliers only, and the payment list's supplier line is two characters
    // shorter.
    DueBook book;
    const char* key;
    // The payment date is shown or left blank by the number its day starts with. In 2016031a the
    // day 1a counts as 1, so 1a/03/2016 appears; in 201603a1 the day a1 counts as 0, so the column
    // stays blank, as it does for zeros and blanks.
    DueDateRecord record;
    // Empty for a party missing from the chart; the column is then filled with blanks so that the
    // amount and dates keep their places.
    const char* name;
    const char* line;
  } cases[] = {
      {"an open customer due date", DueListKind::Change, DueBook::Customers, "00000007",
       due("00012", "20160115", 1234.5, "20160228", "", "rd"), "ROSSI & FIGLI",
       "12               15/01/2016 ROSSI & FIGLI                       1.234,50 28/02/2016                    00000007"},
      {"the separate register, paid, a party missing from the chart", DueListKind::Change, DueBook::Customers,
       "00000008", due("20012", "20160115", 100, "20160228", "20160301", "rb"), "",
       "20012            15/01/2016                                       100,00 28/02/2016 01/03/2016         00000008"},
      {"a payment date of blanks", DueListKind::Change, DueBook::Customers, "00000011",
       due("00012", "20160115", 1234.5, "20160228", "        ", "rd"), "ROSSI & FIGLI",
       "12               15/01/2016 ROSSI & FIGLI                       1.234,50 28/02/2016                    00000011"},
      {"a payment date of zeros, whose day is 0", DueListKind::Change, DueBook::Customers, "00000012",
       due("00012", "20160115", 1234.5, "20160228", "00000000", "rd"), "ROSSI & FIGLI",
       "12               15/01/2016 ROSSI & FIGLI                       1.234,50 28/02/2016                    00000012"},
      {"a day of a digit and another character, shown by its leading digit's number", DueListKind::Change,
       DueBook::Customers, "00000013", due("00012", "20160115", 1234.5, "20160228", "2016031a", "rd"), "ROSSI & FIGLI",
       "12               15/01/2016 ROSSI & FIGLI                       1.234,50 28/02/2016 1a/03/2016         00000013"},
      {"a day that starts with no digit, its number 0", DueListKind::Change, DueBook::Customers, "00000014",
       due("00012", "20160115", 1234.5, "20160228", "201603a1", "rd"), "ROSSI & FIGLI",
       "12               15/01/2016 ROSSI & FIGLI                       1.234,50 28/02/2016                    00000014"},
      {"a supplier's credit note, its long number cut", DueListKind::Change, DueBook::Suppliers, "00000009",
       due("FT 2016/0001-BIS-A", "20160110", -50, "20160110", "20160301", "rd"), "BIANCHI SPA",
       "FT 2016/0001-BIS 10/01/2016 BIANCHI SPA                           -50,00 10/01/2016 01/03/2016       00000009"},
      {"a long name cut, a wide amount widening the line", DueListKind::Change, DueBook::Customers, "00000010",
       due("00001", "20160115", 1e9, "20160228", "", "rd"), "SOCIETA' COOPERATIVA AGRICOLA DEL NORD",
       "1                15/01/2016 SOCIETA' COOPERATIVA AGRICOLA 1.000.000.000,00 28/02/2016                    00000010"},
      {"the schedule's customer line", DueListKind::Schedule, DueBook::Customers, "00000007",
       due("00012", "20160115", 1234.5, "20160228", "", "rb"), "ROSSI & FIGLI",
       "12               15/01/2016 ROSSI & FIGLI                       1.234,50 28/02/2016"},
      {"the schedule's supplier line with its kind", DueListKind::Schedule, DueBook::Suppliers, "00000009",
       due("FT 2016/0001-BIS", "20160110", -50, "20160110", "", "rb"), "BIANCHI SPA",
       "FT 2016/0001-BIS 10/01/2016 BIANCHI SPA                           -50,00 10/01/2016 rb"},
      {"the payment's customer line, 70 characters", DueListKind::Payment, DueBook::Customers, "00000007",
       due("00012", "20160115", 1234.5, "20160228", "", "rd"), "ROSSI & FIGLI",
       "12               15/01/2016       1.234,50 28/02/2016         00000007"},
      {"the payment's supplier line, 68 characters", DueListKind::Payment, DueBook::Suppliers, "00000009",
       due("FT 2016/0001-BIS", "20160110", -50, "20160110", "", "rd"), "BIANCHI SPA",
       "FT 2016/0001-BIS 10/01/2016         -50,00 10/01/2016       00000009"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString line = dueListLine(c.list, c.book, c.key, c.record, c.name);
    EXPECT_EQ(line, c.line);
    // Schedule lines carry no key, so there is nothing to read back. In the others the key must
    // also be found in the line widened by its amount, where it does not stand at the usual
    // distance from the start.
    if (c.list != DueListKind::Schedule) {
      EXPECT_EQ(dueListLineKey(line), c.key);
    }
  }
}

} // namespace
} // namespace zenfo
