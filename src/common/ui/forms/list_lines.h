// A list box of one-line texts filled at once (the registrations, the due dates, the movements
// of a year): the lines go in as one insertion, and every row takes the size of the widest line,
// worked out once, instead of each line being laid out to size the list. A year of lines then
// shows about as fast as it is read, and a screen reader hears of one insertion, not of each line.
#pragma once

#include <QStringList>

#include <functional>

class QListWidget;
class QListWidgetItem;

namespace zenfo {

// Shows `lines` in order in place of what the list held. `tag`, when given, is called with each
// line's item and its index, to give the item the data the window reads back from it.
void showListLines(QListWidget* list, const QStringList& lines,
                   const std::function<void(QListWidgetItem&, qsizetype)>& tag = {});

} // namespace zenfo
