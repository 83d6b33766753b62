#include "spesometro/working_files.h"

#include "common/ansi_text.h"
#include "common/telematic/telematic_checks.h"
#include "common/typed_text.h"

#include <QFile>
#include <QList>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace zenfo {

namespace {

const QByteArray WorkingFilesLineEnd = QByteArrayLiteral("\r\n");

// Whether the quadro's file keeps the party key: the lists of issued documents and the FR list
// do; NR rows come back without one.
bool fileKeepsPartyKey(Quadro quadro) {
  return quadro == Quadro::FE || quadro == Quadro::FR || quadro == Quadro::NE;
}

int columnCount(Quadro quadro) { return int(workingColumns(quadro).size()); }

} // namespace

QStringList SpesometroWorkFiles::all() const {
  QStringList files{cover};
  for (const QString& list : lists) files << list;
  return files;
}

SpesometroWorkTurn::SpesometroWorkTurn(const QString& dataPath, Kind kind) {
  // The lock is on the data directory itself, so it needs no file of its own; it goes with the
  // descriptor, also when the process dies.
  fd_ = ::open(QFile::encodeName(dataPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  const int operation = (kind == Kind::Save ? LOCK_EX : LOCK_SH) | LOCK_NB;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!(held_ = ::flock(fd_, operation) == 0) && errno == EWOULDBLOCK && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

SpesometroWorkTurn::~SpesometroWorkTurn() {
  if (fd_ >= 0) ::close(fd_);
}

SpesometroWorkFiles spesometroWorkFiles(const QString& dataPath, const QString& year, const QString& company) {
  SpesometroWorkFiles files;
  const QString tail = year + company + QStringLiteral(".dat");
  files.cover = dataPath + QStringLiteral("SPG") + tail;
  for (int i = 0; i < 7; ++i) files.lists[size_t(i)] = dataPath + QStringLiteral("SP%1").arg(i + 1) + tail;
  return files;
}

QByteArray writeWorkingListFile(const WorkingList& list) {
  const Quadro quadro = list.quadro();
  const int cells = columnCount(quadro) - 1;
  QByteArray bytes;
  // A value is a line: one holding a line break is written on one line, or the rows after it
  // would be read back shifted.
  auto line = [&](const QString& text) { bytes += toAnsi(oneLineText(text)) + WorkingFilesLineEnd; };
  for (const WorkingRow& row : list.rows()) {
    if (fileKeepsPartyKey(quadro)) line(row.partyKey);
    line(row.text);
    for (int i = 0; i < cells; ++i) line(i < int(row.cells.size()) ? row.cells[size_t(i)].text : QString());
    line(QString());
  }
  return bytes;
}

std::optional<std::vector<WorkingRow>> readWorkingListFile(const QByteArray& bytes, Quadro quadro) {
  QList<QByteArray> lines = bytes.split('\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // after the last line end
  for (QByteArray& l : lines)
    if (l.endsWith('\r')) l.chop(1);

  const auto& columns = workingColumns(quadro);
  const int n = int(columns.size());
  const bool keyed = fileKeepsPartyKey(quadro);
  // Each row: its key line where the quadro keeps one, its text, its cells and an empty line.
  const int rowLines = n + (keyed ? 2 : 1);
  if (lines.size() % rowLines != 0) return std::nullopt;
  const int rows = int(lines.size()) / rowLines;
  for (int r = 0; r < rows; ++r)
    if (!lines[(r + 1) * rowLines - 1].isEmpty()) return std::nullopt;

  std::vector<WorkingRow> result;
  result.reserve(size_t(rows));
  for (int r = 0; r < rows; ++r) {
    int at = r * rowLines;
    WorkingRow row;
    if (keyed) row.partyKey = fromAnsi(lines[at++]);
    row.text = fromAnsi(lines[at++]);
    row.cells.reserve(size_t(n - 1));
    for (int c = 1; c < n; ++c) row.cells.push_back({fromAnsi(lines[at++]), columns[size_t(c)].cellAlignment});
    result.push_back(std::move(row));
  }
  return result;
}

QString unsavableCharacterMessage(const WorkingList& list) {
  for (int r = 0; r < list.count(); ++r) {
    const WorkingRow& row = list.row(r);
    auto check = [&](const QString& text) -> QString {
      if (const std::optional<char32_t> c = firstCharacterOutsideAnsi(text))
        return QString::fromUtf8("Il carattere \"%1\" del quadro %2, riga %3, non può essere salvato")
            .arg(shownCharacter(*c))
            .arg(quadroName(list.quadro()))
            .arg(r + 1);
      return QString();
    };
    if (QString m = check(row.partyKey); !m.isEmpty()) return m;
    if (QString m = check(row.text); !m.isEmpty()) return m;
    for (const WorkingCell& cell : row.cells)
      if (QString m = check(cell.text); !m.isEmpty()) return m;
  }
  return QString();
}

} // namespace zenfo
