// What a system call's error number means, said in Italian for the operator: the system's own
// texts follow the system's language, which is not the program's.
#pragma once

#include <QString>

namespace zenfo {

// The error `error` (an errno value) as a short Italian phrase, without a final stop.
QString systemErrorText(int error);

// What the failure was doing, for the advice after it: writing into a folder or reading a file,
// whether the operator chose that folder or file (a folder of the program's own, the data folder
// and those under it, is not theirs to change), and what they repeat once it is put right ("l'operazione",
// "il ripristino"); none when nothing is to be repeated (a file saved that the disk did not confirm).
struct FailedAccess {
  enum Kind { Writing, Reading };
  Kind kind = Writing;
  bool chosen = true;
  QString repeat = QStringLiteral("l'operazione");
};

// The one reading of a system error number as what the operator can do about it: one sentence,
// ending with the repeat `access` names.
QString whatToDoAfter(int error, const FailedAccess& access);

} // namespace zenfo
