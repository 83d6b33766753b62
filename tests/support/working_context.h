// Saves the whole working context when it is made and puts it back when it goes: the company and
// year in use with their records and shared data files (a file the test opened is closed), every
// global the windows and rules share and every seam of the program (message script, modal
// handlers, clock, printers, dialogs, hooks), all of which enrol themselves; and the data files'
// password and the current folder. GuiTest holds one; a fixture
// that is not a GUI test holds its own, before anything it sets up:
//
//   class CountersTest : public ::testing::Test {
//     WorkingContextGuard context;
//     ...
//   };
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace zenfo::test {

class WorkingContextGuard {
 public:
  WorkingContextGuard();
  ~WorkingContextGuard() { restore(); }
  WorkingContextGuard(const WorkingContextGuard&) = delete;
  WorkingContextGuard& operator=(const WorkingContextGuard&) = delete;

  // Puts everything back now (a fixture whose windows must close first calls it after them);
  // the destructor then has nothing left to do.
  void restore();

 private:
  std::vector<std::function<void()>> restores_;
};

// The data directory and the company-year in use, named by a test without the start-up and the
// company choice. The company-year changes through the context's switch (switchTo), as the
// choice changes it, the company record left as it is; the one not named is kept.
void useDataPath(const QString& path);
void useCompanyYear(const QString& company, const QString& year);
void useCompany(const QString& company);
void useYear(const QString& year);

} // namespace zenfo::test
