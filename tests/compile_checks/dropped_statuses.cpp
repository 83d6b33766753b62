// Every status below is used. Compiled with ZENFO_DROP set to a case's number, that case drops
// its status instead, and the build must refuse it: the compile.dropped_* tests (CMakeLists.txt)
// build each case and pass only on the compiler's refusal of that very call.
#include "common/company_use.h"
#include "common/forms/outcome.h"
#include "common/records/account_record.h"
#include "common/records/data_files.h"
#include "common/records/table.h"
#include "common/whole_file.h"
#include "common/work_session.h"
#include "isam/isam.h"

#include <QtGlobal>

#include <functional>

#ifndef ZENFO_DROP
#define ZENFO_DROP 0
#endif

namespace zenfo {

// An engine status handed on by an `auto` function: the class's mark holds for it.
auto flushedThroughAuto(int32_t handle) { return VmxFlush(handle); }

int16_t usesEveryStatus(const Table<AccountRecord>& accounts, WorkSession& session, TableUnit& unit, int32_t& handle) {
  int16_t kept = 0;
#if ZENFO_DROP == 1
  unit.commit();
#else
  kept |= unit.commit().code();
#endif
#if ZENFO_DROP == 2
  session.commit();
#else
  kept |= session.commit().code();
#endif
#if ZENFO_DROP == 3
  accounts.find("00001");
#else
  kept |= accounts.find("00001").status().code();
#endif
#if ZENFO_DROP == 4
  accounts.rewind();
#else
  kept |= accounts.rewind().code();
#endif
#if ZENFO_DROP == 5
  accounts.lock("00001");
#else
  kept |= accounts.lock("00001").code();
#endif
#if ZENFO_DROP == 6
  session.lockCounter("mcc");
#else
  kept |= session.lockCounter("mcc").status.code();
#endif
  QString error;
#if ZENFO_DROP == 7
  saveWholeFile(QStringLiteral("www"), "n", error);
#else
  kept |= int16_t(saveWholeFile(QStringLiteral("www"), "n", error));
#endif
#if ZENFO_DROP == 8
  markCompanyInUse(QStringLiteral("www"), QStringLiteral("AA"));
#else
  kept |= int16_t(markCompanyInUse(QStringLiteral("www"), QStringLiteral("AA")).has_value());
#endif
#if ZENFO_DROP == 9
  datafiles::close(handle);
#else
  kept |= datafiles::close(handle).code();
#endif
  // An engine call's status, dropped in every spelling a caller may take.
#if ZENFO_DROP == 10
  VmxFlush(handle);
#else
  kept |= VmxFlush(handle).code();
#endif
#if ZENFO_DROP == 11
  [&] { return VmxFlush(handle); }();
#else
  kept |= [&] { return VmxFlush(handle); }().code();
#endif
  const auto flush = [&] { return VmxFlush(handle); };
#if ZENFO_DROP == 12
  flush();
#else
  kept |= flush().code();
#endif
  const std::function<isam::Status(int32_t)> flushing = VmxFlush;
#if ZENFO_DROP == 13
  flushing(handle);
#else
  kept |= flushing(handle).code();
#endif
#if ZENFO_DROP == 14
  std::invoke(VmxFlush, handle);
#else
  kept |= std::invoke(VmxFlush, handle).code();
#endif
#if ZENFO_DROP == 15
  flushedThroughAuto(handle);
#else
  kept |= flushedThroughAuto(handle).code();
#endif
// Reached through a macro (the call's parentheses where it is used, for both compilers to name).
#define ZENFO_FLUSHED VmxFlush
#if ZENFO_DROP == 16
  ZENFO_FLUSHED(handle);
#else
  kept |= ZENFO_FLUSHED(handle).code();
#endif
  // Handed on as a plain number it would be dropped unseen: a status turns into none by itself.
#if ZENFO_DROP == 17
  kept |= [&]() -> int { return VmxFlush(handle); }();
#else
  kept |= [&]() -> int { return VmxFlush(handle).code(); }();
#endif
#if ZENFO_DROP == 18
  kept |= [&]() -> qint16 { return VmxFlush(handle); }();
#else
  kept |= [&]() -> qint16 { return VmxFlush(handle).code(); }();
#endif
  // What a rule answers a window: a refusal or a failure dropped is never shown.
#if ZENFO_DROP == 19
  Outcome::refusal(QStringLiteral("no"), QString());
#else
  kept |= int16_t(Outcome::refusal(QStringLiteral("no"), QString()).refused());
#endif
  return kept;
}

} // namespace zenfo
