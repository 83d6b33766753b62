// A stand-in for a lookup list window, registered under the list's name for the length of a
// test: it records the text handed over and hands back a name of the test's choice.
#pragma once

#include "common/ui/forms/form.h"
#include "common/ui/forms/window_commands.h"
#include "common/globals.h"

#include <QString>

namespace zenfo::test {

class TestLookupList : public Form {
 public:
  static inline QString received;
  static inline QString answer;

  explicit TestLookupList(const QString& name) : Form(spec(name), {}) {}

  static void install(const QString& name, const QString& answerWith) {
    received.clear();
    answer = answerWith;
    replaceWindowRegistration({QString(), name, OpenMode::Modal, [name] { return new TestLookupList(name); }});
  }
  // From now on the list opens nothing.
  static void uninstall(const QString& name) {
    replaceWindowRegistration({QString(), name, OpenMode::Modal, [] { return nullptr; }});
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
