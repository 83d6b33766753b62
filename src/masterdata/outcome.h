// What a rule of this subsystem tells its window: the work is done, the entry is refused (a beep,
// the box to show when there is one, and where the focus goes), or a data-file call failed, in
// which case the failure has been reported already and the window keeps what was typed.
#pragma once

#include <QString>

namespace zenfo {

struct Outcome {
  enum Kind { Done, Refused, Failed };

  Kind kind = Done;
  QString message;  // Refused: the box shown after the beep; empty for a beep alone
  int style = 48;
  QString title;
  QString focus;    // the control that takes the focus; empty leaves it where it is
  QString key;      // Done: the key of the record written or found

  bool done() const { return kind == Done; }

  static Outcome success(const QString& key = {}) {
    Outcome o;
    o.key = key;
    return o;
  }
  static Outcome refusal(const QString& message, const QString& title, const QString& focus = {}) {
    Outcome o;
    o.kind = Refused;
    o.message = message;
    o.title = title;
    o.focus = focus;
    return o;
  }
  static Outcome beepOnly(const QString& focus = {}) { return refusal({}, {}, focus); }
  static Outcome failure() {
    Outcome o;
    o.kind = Failed;
    return o;
  }
};

} // namespace zenfo
