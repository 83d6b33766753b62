#include "office/notes_pages.h"

namespace zenfo {

QString notebookPageKey(int tab, int page) {
  return QStringLiteral("1%1%2").arg(tab).arg(page, 2, 10, QLatin1Char('0'));
}

QString notecardKey(int tab) { return QLatin1Char('2') + QString::number(tab) + QStringLiteral("00"); }

NotebookSpreadPages notebookSpread(int tab, int page) {
  NotebookSpreadPages spread;
  if (page <= 0) {
    // The left page is the previous tab's last one, read only here: it is written where it
    // belongs, at page 10 of its own tab.
    if (tab > 0) spread.left.key = notebookPageKey(tab - 1, 10);
    return spread;
  }
  if (page == 1) {
    spread.right = {notebookPageKey(tab, 1), true};
    return spread;
  }
  if (page >= 10) {
    spread.left = {notebookPageKey(tab, 10), true};
    return spread;
  }
  const int even = page % 2 == 0 ? page : page - 1;
  spread.left = {notebookPageKey(tab, even), true};
  spread.right = {notebookPageKey(tab, even + 1), true};
  return spread;
}

} // namespace zenfo
