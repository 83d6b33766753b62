// The definitive print of a VAT register by where its pages went: the register's state in "pr" is
// stored only when a complete walk of the journal reached a printer or a PDF file, and a print
// that did not leaves "pr" record for record as it was. One table for every register window.
#pragma once

#include "vat_fixture.h"

#include "common/file_set.h"
#include "common/globals.h"
#include "common/message.h"
#include "common/record_lock_wait.h"
#include "common/records/table.h"
#include "common/ui/report/print_dialogs.h"
#include "common/ui/report/report_output.h"
#include "support/print_service.h"
#include "support/scoped_handler.h"
#include "vat/register_state.h"
#include "support/data_seeding.h"

#include <QDir>
#include <QPrinter>

#include <chrono>
#include <functional>
#include <string>

namespace zenfo::test {

// A register window as the table drives it.
struct PrintedRegister {
  QString window;
  std::function<Form*()> make;
  std::string_view counter;
  std::string journal;                             // the journal's prefix
  std::function<void(Form&)> chooseMonth;
  RegisterState stored;                            // what a stored print leaves in the counter
  QString monthName;                               // Label2 after it
};

class RegisterOutcomeTest : public VatTest {
 protected:
  static void setState(std::string_view counter, int32_t value, const QString& month) {
    CounterRecord record;
    record.CounterValue = value;
    record.CounterText = month;
    ASSERT_EQ(workingContext().table<CounterRecord>().put(std::string(counter), record, isam::InsertOrReplace), 0);
  }

  void expectStoredOnlyWhenThePagesReachedPaperOrAFile(const PrintedRegister& r) {
    const QString goodPdf = folders.dataFile("registro.pdf");
    // A file stands where the PDF's folder should be: the PDF cannot be written.
    const QString badPdf = folders.dataFile("manca/registro.pdf");
    {
      QFile blocker(folders.dataFile("manca"));
      EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    // A real print service whose default printer refuses jobs.
    PrivatePrintService service;
    ASSERT_TRUE(service.running()) << service.why().toStdString();
    ASSERT_TRUE(service.addPrinter("Rifiuta", PrivatePrintService::laserDriver()) && service.setDefault("Rifiuta") &&
                service.refuseJobs("Rifiuta"))
        << service.why().toStdString();
    int32_t other = 0;
    auto fakeNow = std::chrono::steady_clock::time_point{};
    const auto nothing = [] {};
    struct Case {
      const char* what;
      bool preview;
      std::function<void(Form&)> inPreview;  // the operator's clicks in ANTEP
      std::function<void()> before;          // the world the print meets
      std::function<void()> after;
      bool stored;
    };
    const Case cases[] = {
        {"&Stampa", true, [](Form& p) { click(p, "command1"); }, nothing, nothing, true},
        {"S&tampante", true, [](Form& p) { click(p, "Command2"); },
         [&] {
           setPrinterDialogHandler([&](QPrinter& printer) {
             printer.setOutputFormat(QPrinter::PdfFormat);
             printer.setOutputFileName(folders.dataFile("scelta.pdf"));
             return true;
           });
         },
         nothing, true},
        {"&Crea PDF, then &Annulla", true,
         [](Form& p) {
           click(p, "Commad5");
           click(p, "command3");
         },
         [&] { setPdfFileDialogHandler([&] { return goodPdf; }); }, nothing, true},
        {"direct print", false, {}, nothing, nothing, true},
        {"direct print without a printer", false, {},
         [] {
           setPrinterOutputFileForTests(QString());
           setNoPrinterForTests(true);
         },
         [] { EXPECT_EQ(QDir(DataPath + "Temp").entryList({"*.pdf"}).size(), 1); }, true},
        {"&Annulla alone", true, [](Form& p) { click(p, "command3"); }, nothing, nothing, false},
        {"a PDF file that cannot be written", true,
         [](Form& p) {
           click(p, "Commad5");
           click(p, "command3");
         },
         [&] { setPdfFileDialogHandler([&] { return badPdf; }); }, nothing, false},
        {"a direct print that fails", false, {}, [&] { setPrinterOutputFileForTests(badPdf); }, nothing, false},
        {"a direct print the printer refused", false, {}, [&] { setPrinterOutputFileForTests({}); }, nothing, false},
        {"&Stampa the printer refused, the preview left open, then &Annulla", true,
         [](Form& p) {
           const QPointer<Form> preview = &p;
           click(p, "command1");
           ASSERT_FALSE(isClosed(preview));
           click(p, "command3");
         },
         [&] { setPrinterOutputFileForTests({}); }, nothing, false},
        {"giving up on the counter's lock", false, {},
         [&] {
           // Another workstation holds the counter past the patience, and the operator stops.
           openFileInto("pr", other);
           ASSERT_EQ(VmxLock(other, std::string(r.counter)), 0);
           setLockWaitClockForTests({[&] { return fakeNow; }, [&](std::chrono::milliseconds) { fakeNow += std::chrono::seconds(31); }});
         },
         [&] {
           setLockWaitClockForTests({});
           EXPECT_EQ(datafiles::close(other), 0);
         },
         false},
        // Last: the journal is gone for good.
        {"a journal that cannot be opened", false, {}, [&] { EXPECT_EQ(datafiles::kill(dataFileName(r.journal)), 0); },
         [&] { EXPECT_FALSE(failures.empty()); }, false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      setState(r.counter, 0, "");
      const std::vector<std::string> before = dump("pr");
      c.before();
      QStringList questions;
      // The gaps are acknowledged; the question of the lock is answered "No".
      const ScopedHandler answers{setMessageHandler, [&](const QString& prompt, int, const QString&) {
                                    if (!prompt.endsWith("Riprovare?")) return AnswerOk;
                                    questions << prompt;
                                    return AnswerNo;
                                  }};
      QPointer<Form> w = openWindow(r.window, r.make, OpenMode::Child);
      r.chooseMonth(*w);
      w->setChecked("Check2", c.preview);
      w->setChecked("Check1", true);
      if (c.preview) modals.expect("ANTEP", c.inPreview);
      click(*w, "command1");
      EXPECT_TRUE(modals.allUsed());
      c.after();
      if (c.stored) {
        const std::optional<RegisterState> stored = readRegisterState(r.counter, 0);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->lastNumber, r.stored.lastNumber);
        EXPECT_EQ(stored->month, r.stored.month);
        EXPECT_EQ(w->text("Label2"), r.monthName);
        EXPECT_EQ(w->text("text2"), QString::number(r.stored.lastNumber + 1));
      } else {
        EXPECT_EQ(dump("pr"), before);
        EXPECT_EQ(w->text("text2"), "1");
      }
      EXPECT_EQ(questions.size(), QString(c.what) == "giving up on the counter's lock" ? 1 : 0);
      w->unload();
      setPrinterDialogHandler({});
      setPdfFileDialogHandler({});
      setNoPrinterForTests(false);
      setPrinterOutputFileForTests(printerFile);
    }
  }
};

} // namespace zenfo::test
