// What an archive operation tells its window: whether the work was done, and otherwise what the
// operator is told (a beep, a message box) and where the focus goes. The operations show no box
// themselves but for the failures of the data files, which ReportArchiveError reports where they
// happen.
#pragma once

#include <QDir>
#include <QString>

namespace zenfo {

// A file or folder named in a message: in double quotes, with the platform's separators.
inline QString QuotedName(const QString& name) { return u'"' + QDir::toNativeSeparators(name) + u'"'; }

struct ArchiveOutcome {
  bool done = false;         // the work was carried out (or there was nothing to do)
  bool closeWindow = false;  // the window closes after this outcome
  bool beep = false;
  QString message;           // shown when not empty
  int style = 0;
  QString title;
  QString focus;             // the control that gets the focus, empty to leave it

  // The work is done and the window closes.
  static ArchiveOutcome finished() {
    ArchiveOutcome o;
    o.done = true;
    o.closeWindow = true;
    return o;
  }
  // A check passed: the window goes on.
  static ArchiveOutcome passed() {
    ArchiveOutcome o;
    o.done = true;
    return o;
  }
  // A refusal with a beep and a box; the window stays open unless told.
  static ArchiveOutcome refused(const QString& message, int style, const QString& title,
                                const QString& focus = QString()) {
    ArchiveOutcome o = beeped(focus);
    o.message = message;
    o.style = style;
    o.title = title;
    return o;
  }
  // A refusal with a beep only.
  static ArchiveOutcome beeped(const QString& focus) {
    ArchiveOutcome o;
    o.beep = true;
    o.focus = focus;
    return o;
  }
  // Stopped by a failure of the data files that was reported as it happened.
  static ArchiveOutcome failed(bool closeWindow = false) {
    ArchiveOutcome o;
    o.closeWindow = closeWindow;
    return o;
  }

  ArchiveOutcome& closing() {
    closeWindow = true;
    return *this;
  }
};

} // namespace zenfo
