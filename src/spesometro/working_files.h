// The Spesometro work saved as text: one cover file and one file per working list, for each
// company and working year, in the data directory. One value a line, CR LF after every line,
// texts in Windows-1252, written and read back exactly as the controls hold them.
#pragma once

#include "spesometro/working_list.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace zenfo {

struct SpesometroWorkFiles {
  QString cover;                 // "SPG" + year + company + ".dat"
  std::array<QString, 7> lists;  // "SP1" ... "SP7", in quadro order
  QStringList all() const;       // the cover first
};
SpesometroWorkFiles spesometroWorkFiles(const QString& dataPath, const QString& year, const QString& company);

// Saving and loading the work of a data directory take turns, also between workstations: a load
// never reads a set of files that a save is replacing, nor a save replaces one being read. A turn
// is waited for briefly (a save or a load takes a moment) and held until the object goes.
class SpesometroWorkTurn {
 public:
  enum class Kind { Load, Save };
  SpesometroWorkTurn(const QString& dataPath, Kind kind);
  ~SpesometroWorkTurn();
  SpesometroWorkTurn(const SpesometroWorkTurn&) = delete;
  SpesometroWorkTurn& operator=(const SpesometroWorkTurn&) = delete;
  // False when the turn did not come in time (or the folder cannot be opened).
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// A list's rows, one after the other: the party key (FE, FR and NE only), the row's own text,
// the cells of the columns after the first, then an empty line closing the row.
QByteArray writeWorkingListFile(const WorkingList& list);
// The rows a list file holds, each cell with its column's alignment. Nothing when the file is
// not whole rows, each closed by its empty line: a file cut short, or one a value with a line
// break (written by an earlier version) has shifted, is not loaded, never loaded shifted.
[[nodiscard]] std::optional<std::vector<WorkingRow>> readWorkingListFile(const QByteArray& bytes, Quadro quadro);

// The first character of a list that a list file cannot hold (outside Windows-1252), as the
// message that stops the save; empty when every text can be saved.
QString unsavableCharacterMessage(const WorkingList& list);

} // namespace zenfo
