// The archive failures a test's code reports, recorded rather than shown: while a recorder lives,
// every ReportArchiveError with a non-zero status lands in its list.
#pragma once

#include "common/archive_errors.h"
#include "support/message_script.h"
#include "support/scoped_handler.h"

#include <QString>
#include <utility>

#include <cstdint>
#include <ostream>
#include <vector>

namespace zenfo::test {

struct ReportedFailure {
  int16_t status = 0;
  int16_t operation = 0;
  int16_t archive = 0;
  int16_t position = 0;
  bool operator==(const ReportedFailure&) const = default;
};

inline void PrintTo(const ReportedFailure& f, std::ostream* os) {
  *os << "{" << f.status << ", " << f.operation << ", " << f.archive << ", " << f.position << "}";
}

// The one box ReportArchiveError shows for a failure other than a close, as the operator reads it:
// the system's name of the status first where it has one (style 16, else 48), then the numbers
// as the box spells them (" 13", "apertura file", ...) and the reason.
inline ShownMessage failureBox(const QString& status, const QString& operation, const QString& archive,
                               const QString& position) {
  const int16_t code = int16_t(status.trimmed().toInt());
  const QString numbers = QStringLiteral("Errore: ") + status + QStringLiteral("\rOperazione: ") + operation +
                          QStringLiteral("\rArchivio: ") + archive + QStringLiteral("\rPosizione: ") + position +
                          QStringLiteral("\r\r") + archiveFailureReason(code);
  const QString title = QStringLiteral("Errore durante operazione sugli archivi");
  for (const auto& [named, name] : {std::pair{11, "DISCO PIENO"}, std::pair{12, "OUT OF MEMORY"},
                                    std::pair{13, "ERRORE DOS"}, std::pair{14, "ERRORE DISCO"},
                                    std::pair{18, "TROPPI FILE APERTI"}})
    if (named == code) return {QString::fromLatin1(name) + QStringLiteral("\r\r") + numbers, 16, title};
  return {numbers, 48, title};
}

class ArchiveFailureRecorder {
 public:
  std::vector<ReportedFailure> failures;

 private:
  ScopedHandler<ArchiveErrorReporter> reporter_{
      setArchiveErrorReporter, [this](isam::Status status, int16_t operation, int16_t archive, int16_t position) {
        failures.push_back({status.code(), operation, archive, position});
      }};
};

} // namespace zenfo::test
