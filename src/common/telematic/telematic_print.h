// A telematic file printed on model pages, record by record: the file's lines read as the
// agency's files are (Windows-1252, CR LF or LF), its first line checked as the file's mark and
// its second required to be record B, then each record handed to its page procedures.
#pragma once

#include "common/telematic/model_pages.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>

namespace zenfo {

struct TelematicPrint {
  QString incompleteMessage;  // an empty file, or one cut before line 2 or inside a record
  std::function<bool(QStringView line)> markedFile;      // whether line 1 marks a file of this kind
  // Adds the pages of the record at `index` (1 for record B, then the rest in order). The line
  // looks into the file's text, read once.
  std::function<void(ModelPages& pages, int index, QStringView line)> printRecord;
};

// Done with the pages, or the refusal to show (no page then): "Il file non è valido" for a first
// line without the mark, "..., manca record B", or the incomplete message (with a beep, titled
// "Errore") for a file that stops before line 2 or inside a record. `keepGoing` is asked before
// each record after B; false drops everything.
ModelPagesComposition composeTelematicPrint(const QByteArray& bytes, const TelematicPrint& print,
                                            const std::function<bool(int done, int total)>& keepGoing);

} // namespace zenfo
