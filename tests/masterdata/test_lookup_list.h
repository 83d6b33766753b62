// A stand-in for a lookup list window, registered under the list's name for the length of a
// test: it records the text handed over and hands back a name of the test's choice.
#pragma once

#include "common/forms/form.h"
#include "common/forms/window_commands.h"
#include "common/globals.h"

#include <QString>

namespace zenfo::test {

class TestLookupList : public Form {
 public:
  static inline QString received;
  static inline QString answer;

  explicit TestLookupList(const QString& name) : Form(spec(name), {}) {}

  static void Register(const QString& name, const QString& answerWith) {
    received.clear();
    answer = answerWith;
    RegisterWindowCommand(name, name, [name] { return new TestLookupList(name); }, OpenMode::Modal);
  }
  // The registry keeps its entries for the whole test program: another test must find no list.
  static void Unregister(const QString& name) {
    RegisterWindowCommand(name, name, [] { return nullptr; }, OpenMode::Modal);
  }

 protected:
  void load() override {
    received = LookupText;
    LookupResult = answer;
    unload();
  }

 private:
  static FormSpec spec(const QString& name) {
    FormSpec s;
    s.name = name;
    s.width = 1500;
    s.height = 1500;
    return s;
  }
};

} // namespace zenfo::test
