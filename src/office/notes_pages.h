// Which page of "nn" each notes editor shows and stores. The notebook's five tabs hold ten
// pages each, shown as facing pages: 1 alone on the right, then 2 and 3, 4 and 5, 6 and 7,
// 8 and 9, and 10 alone on the left; a tab's opening (page 0) shows the previous tab's page 10
// on the left. Each of the eight notecards is one page.
#pragma once

#include <QString>

namespace zenfo {

// One editor of a spread: the key of the page it loads (empty: it keeps what it shows) and
// whether it stores its edits under that key. An editor that does not store takes no typing,
// so no edit is ever dropped without a word.
struct SpreadPage {
  QString key;
  bool stores = false;
};

struct NotebookSpreadPages {
  SpreadPage left;   // RichTextBox1
  SpreadPage right;  // RichTextBox2
};

// The spread the notebook shows at `tab` (0 to 4) and `page` (0 to 10).
NotebookSpreadPages notebookSpread(int tab, int page);

// "1", the tab, the page in two digits: "1001" to "1410".
QString notebookPageKey(int tab, int page);
// "2", the tab, "00": "2000" to "2700".
QString notecardKey(int tab);

} // namespace zenfo
