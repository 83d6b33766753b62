#include "app/program_end.h"

#include "common/data_file_images.h"
#include "common/ui/forms/windows.h"
#include "common/records/data_files.h"

#include <QCoreApplication>

namespace zenfo {

namespace {

bool mainLoopRunning = false;

// The files the start-up and the company choice hold open for the whole run.
void closeRunFilesQuietly() {
  WorkingContext& context = workingContext();
  context.letGo<CompanyRecord>();
  context.letGo<VatCodeRecord>();
  context.letGo<ParamRecord>();
  context.letGo<YearStatusRecord>();
  context.letGo<AccountRecord>();
  context.letGo<CounterRecord>();
}

void endRun() {
  closeRunFilesQuietly();
  // Hiding ends the modal loop of a window that is waiting for an answer (the company choice);
  // no window's own closing rules run.
  for (Form* form : openForms()) form->hide();
  // Outside the event loop QCoreApplication::exit would only make every later modal loop
  // return at once; the load returns by itself instead.
  if (mainLoopRunning) QCoreApplication::exit(0);
}

} // namespace

void installProgramEnd() { setProgramEndHandler(endRun); }

void setMainLoopRunning(bool running) { mainLoopRunning = running; }

void resetProgramEndForTests() {
  mainLoopRunning = false;
  installProgramEnd();
}

} // namespace zenfo
