// Every status below is used. Compiled with ZENFO_DROP set to a case's number, that case drops
// its status instead, and the build must refuse it: the compile.dropped_* tests (CMakeLists.txt)
// build each case and pass only on the compiler's refusal of that very call.
#include "common/company_use.h"
#include "common/records/account_record.h"
#include "common/records/data_files.h"
#include "common/records/table.h"
#include "common/whole_file.h"
#include "common/work_session.h"

#ifndef ZENFO_DROP
#define ZENFO_DROP 0
#endif

namespace zenfo {

int16_t usesEveryStatus(const Table<AccountRecord>& accounts, WorkSession& session, TableUnit& unit, int32_t& handle) {
  int16_t kept = 0;
#if ZENFO_DROP == 1
  unit.commit();
#else
  kept |= unit.commit();
#endif
#if ZENFO_DROP == 2
  session.commit();
#else
  kept |= session.commit();
#endif
#if ZENFO_DROP == 3
  accounts.find("00001");
#else
  kept |= accounts.find("00001").status();
#endif
#if ZENFO_DROP == 4
  accounts.rewind();
#else
  kept |= accounts.rewind();
#endif
#if ZENFO_DROP == 5
  accounts.lock("00001");
#else
  kept |= accounts.lock("00001");
#endif
#if ZENFO_DROP == 6
  session.lockCounter("mcc");
#else
  kept |= session.lockCounter("mcc").status;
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
  kept |= datafiles::close(handle);
#endif
  return kept;
}

} // namespace zenfo
