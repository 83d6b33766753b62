#include "vat/protocol_renumbering.h"

#include "common/archive_errors.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/numbers.h"
#include "common/records/table.h"
#include "common/work_session.h"
#include "common/working_context.h"

namespace zenfo {

namespace {

constexpr int HighestProtocol = 99999;
constexpr int16_t PurchaseJournalArchive = 6;
constexpr int16_t RewritePosition = 9268;
constexpr std::string_view JournalCounter = "iv";

QString protocolText(int protocol) { return formatNumber(protocol, u"00000"); }

Outcome silentRefusal() {
  Outcome refused = Outcome::refusal(QString(), QString());
  return refused;
}

} // namespace

std::vector<RenumberedLine> renumberedFrom(int n, const std::vector<RenumberedLine>& numbered) {
  std::vector<RenumberedLine> moved;
  for (const RenumberedLine& entry : numbered) {
    const int protocol = entry.line.ProtocolNumber.toInt();
    if (entry.line.ProtocolNumber.isEmpty() || protocol < n || protocol >= HighestProtocol) continue;
    RenumberedLine next = entry;
    next.line.ProtocolNumber = protocolText(protocol + 1);
    next.line.DateProtocolKey = DateToKey(entry.line.RegistrationDate) + next.line.ProtocolNumber;
    moved.push_back(next);
  }
  return moved;
}

Outcome FreeProtocolNumber(const QString& typed, const std::function<bool()>& step) {
  const int n = typed.trimmed().toInt();
  if (n <= 0 || n > HighestProtocol) return silentRefusal();

  // Everything the run holds goes back on every way out, the moves not committed first.
  WorkSession session;
  if (!session.useShared<PurchaseJournalRecord>()) return silentRefusal();
  const Table<PurchaseJournalRecord> journal = workingContext().table<PurchaseJournalRecord>();
  const auto byProtocol = Table<PurchaseJournalRecord>::on<&PurchaseJournalRecord::ProtocolNumber>;

  if (!journal.find(byProtocol, std::string(protocolText(n).toStdString())))
    return Outcome::refusal(QStringLiteral("Protocollo non registrato"), QStringLiteral("Errore"));
  // Registrations of purchases wait while the protocols move, and the run waits for theirs.
  if (const LockWait locked = session.lockCounter(JournalCounter); !locked) {
    Outcome gaveUp;
    gaveUp.kind = Outcome::Failed;
    gaveUp.status = locked.status;
    return gaveUp;
  }

  std::vector<RenumberedLine> numbered;
  bool highestHeld = false;
  const isam::Status read = journal.scan(byProtocol, KeyText(protocolText(n).toStdString()), KeyText(protocolText(HighestProtocol).toStdString()),
               Direction::Forward, [&](const Read<PurchaseJournalRecord>& read) {
                 if (read.record().ProtocolNumber.toInt() == HighestProtocol) highestHeld = true;
                 numbered.push_back({read.key, read.record()});
                 return true;
               });
  // A line that cannot be read would keep its protocol while the others move onto it.
  if (read != isam::Ok) {
    IsamStatus = read;
    ReportArchiveError(read, OpRead, PurchaseJournalArchive, RewritePosition);
    return Outcome::failure();
  }
  const std::vector<RenumberedLine> moved = renumberedFrom(n, numbered);
  const bool wouldTakeHighest = std::any_of(moved.begin(), moved.end(), [](const RenumberedLine& m) {
    return m.line.ProtocolNumber.toInt() == HighestProtocol;
  });
  if (highestHeld && wouldTakeHighest) return silentRefusal();

  isam::Status status = session.begin(journal) ? isam::Status(isam::Ok) : session.status();
  for (size_t i = 0; status == isam::Ok && i < moved.size(); ++i) {
    if (step && !step()) {
      // The operator stopped it: nothing changed, and nothing to beep about.
      Outcome cancelled = Outcome::refusal(QString(), QString());
      cancelled.beep = false;
      return cancelled;
    }
    status = journal.put(moved[i].key, moved[i].line, isam::Rewrite);
  }
  // Renumbered without the disk's confirmation is renumbered: going on as done keeps the
  // operator from moving the same lines a second time.
  if (status == isam::Ok) {
    status = session.commit();
    if (commitMade(status, OpWrite, PurchaseJournalArchive, RewritePosition)) return Outcome::success();
  } else {
    ReportArchiveError(status, OpWrite, PurchaseJournalArchive, RewritePosition);
  }
  IsamStatus = status;
  Outcome failed;
  failed.kind = Outcome::Failed;
  failed.operation = OpWrite;
  failed.archive = PurchaseJournalArchive;
  failed.position = RewritePosition;
  failed.status = status;
  return failed;
}

} // namespace zenfo
