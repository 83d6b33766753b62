// What a rule tells the window that asked for it. Rules include this header without any widget:
// the window shows it with presentOutcome (outcome_presenter.h).
//
//   Done      the work was carried out (or there was nothing to do); `key` is the key of the
//             record written or found, or the value produced.
//   Refused   nothing was written: a beep (unless `beep` is off), the box when there is a message,
//             the focus to `focus`; the window keeps what was typed.
//   Failed    a data-file call failed: `operation`, `archive`, `position` and `status` name it.
//             Most rules report the failure where it happens (`reported`); one that did not is
//             reported by the presenter. The window keeps what was typed.
//
// Any kind may close the window afterwards (`closeWindow`). The type is marked: a window that lets
// an outcome go would never show its refusal, nor close when it says so, and the build refuses it.
#pragma once

#include "isam/isam.h"

#include <QString>
#include <cstdint>

namespace zenfo {

// The title of the box of most refusals.
inline const QString ErrorTitle = QStringLiteral("Errore");

struct [[nodiscard]] Outcome {
  enum Kind { Done, Refused, Failed };

  Kind kind = Done;
  QString key;

  // What the operator meets.
  bool beep = false;
  QString message;  // the box shown; empty for none
  int style = 48;
  QString title;
  QString focus;    // the control that takes the focus; empty leaves it where it is
  bool closeWindow = false;

  // Failed.
  int16_t operation = 0;
  int16_t archive = 0;
  int16_t position = 0;
  isam::Status status = isam::Ok;
  bool reported = true;

  bool done() const { return kind == Done; }
  bool refused() const { return kind == Refused; }
  bool failed() const { return kind == Failed; }

  static Outcome success(const QString& key = {}) {
    Outcome o;
    o.key = key;
    return o;
  }
  // The work is done and the window closes.
  static Outcome finished() { return success().closing(); }
  static Outcome refusal(const QString& message, const QString& title, const QString& focus = {}, int style = 48) {
    Outcome o;
    o.kind = Refused;
    o.beep = true;
    o.message = message;
    o.title = title;
    o.focus = focus;
    o.style = style;
    return o;
  }
  static Outcome beepOnly(const QString& focus = {}) { return refusal({}, {}, focus); }
  // A failure the rule has reported already.
  static Outcome failure() {
    Outcome o;
    o.kind = Failed;
    return o;
  }
  // A failure still to be reported, at the position of the call that failed.
  static Outcome failure(int16_t operation, int16_t archive, int16_t position, isam::Status status) {
    Outcome o = failure();
    o.operation = operation;
    o.archive = archive;
    o.position = position;
    o.status = status;
    o.reported = false;
    return o;
  }

  Outcome& closing() {
    closeWindow = true;
    return *this;
  }
  // A refusal told in a box alone.
  Outcome& withoutBeep() {
    beep = false;
    return *this;
  }
};

} // namespace zenfo
