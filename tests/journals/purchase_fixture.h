// The purchase windows' tests: the journal fixture with a supplier with two instalments
// ("Gialli Srl") and one without terms ("Verdi Spa"), "prot1" at 41 and protocol 7 taken by an
// earlier invoice; the books a purchase registration touches, as lines to compare.
#pragma once

#include "common/data_file_dump.h"
#include "common/ui/document_image.h"
#include "common/ui/forms/window_commands.h"
#include "common/globals.h"
#include "journals/journal_fixture.h"

#include <algorithm>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace zenfo::test {

class PurchaseTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    putParty("00063", "Gialli Srl", "Ri.Ba. 30/60 gg f.m.", "f");
    putAccount("00056", "Consulenze", "cc", "00053", "c");
    setCounter("prot1", 41);
    // Protocol 7 belongs to an earlier invoice.
    PurchaseJournalRecord earlier;
    earlier.ProtocolNumber = "00007";
    earlier.RegistrationNumber = "00000001";
    putRecord("ia", " 3", earlier.toRecord());
  }
  // Gialli Srl's invoice "A/17" of 05/05/2016, protocol 42, registered on 10/05/2016.
  static JournalEntry purchase() {
    JournalEntry e;
    e.registrationDate = "10/05/2016";
    e.protocol = "42";
    e.documentNumber = "A/17";
    e.documentDate = "05/05/2016";
    e.party = "Gialli Srl";
    e.totalText = "177,00";
    e.lines[0] = {"Merci c/acquisti", "100,00", "22", "22,00"};
    e.lines[1] = {"Consulenze", "50,00", "10", "5,00"};
    return e;
  }
  // A purchase window's header typed as the operator does: registered on 10/05, the proposed
  // protocol taken, document `number` of `date` ("ddmm") of Gialli Srl.
  static void typePurchaseHeader(Form& w, const QString& number, const QString& date) {
    type(w, "text1", "1005");
    focusControl(w, "text7");
    leaveField(w, "text7");
    type(w, "Text2", number);
    type(w, "text3", date);
    type(w, "Text5", "Gialli Srl");
  }
  // The image capture window stood in for: `atOffer` runs while it is shown, then it closes.
  void expectImageOffer(std::function<void()> atOffer) {
    workingContext().editParameters().ImageCaptureParam = 1;
    registerWindow({QString(), ImageCaptureWindowName, OpenMode::Modal, [] {
                      return new Form(FormSpec{ImageCaptureWindowName, "Acquisizione immagine", 4000, 2000},
                                      {ctl::button("Command1", "&Esci", 120, 120, 1215, 375)});
                    }});
    modals.expect(ImageCaptureWindowName, [atOffer](Form& capture) {
      atOffer();
      capture.unload();
    });
  }
  // `registration` of purchase() under `protocol` and `number`, run by another workstation: a
  // child process with its own connections, which exits 0 when it registered, 1 when refused for
  // a protocol already registered, another value on anything else.
  template <typename Register>
  static pid_t registerElsewhere(Register registration, const QString& protocol, const QString& number) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    reopenInChild();
    JournalEntry entry = purchase();
    entry.protocol = protocol;
    entry.documentNumber = number;
    JournalRegistration done;
    const Outcome outcome = registration(entry, done);
    ::_exit(outcome.done() ? 0 : outcome.refused() && outcome.message.startsWith("Protocollo già registrato") ? 1 : 99);
  }
  static int exitCode(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  // What a registration added to the books since `before`.
  static std::vector<std::string> addedSince(const std::vector<std::string>& before) {
    return addedLines(before, purchaseBooks());
  }
  static std::vector<std::string> purchaseBooks() {
    std::vector<std::string> lines;
    for (const char* file : {"ia", "tt", "sf", "nx"})
      for (const std::string& line : dumpDataFile(dataFileName(file))) lines.push_back(std::string("[") + file + "] " + line);
    for (const char* name : {"iv", "dati", "prot1", "scafornrd"})
      lines.push_back(std::string("[pr] ") + name + " " + std::to_string(counter(name).value_or(-1)));
    return lines;
  }
};

} // namespace zenfo::test
