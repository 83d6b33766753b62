// Where what the operator types at a window arrives and does something: the check of the focus a
// window opens with, shared by the tests over every registered window.
#pragma once

#include <QString>
#include <map>

class QWidget;

namespace zenfo::test {

// An enabled field that is not read-only, a button, a check box, the chosen option of a group
// (or any when none is chosen), a combo, a list, a calendar, or a grid that edits or lists.
bool typingReaches(const QWidget* widget);

// The windows whose description names the control that has the focus when they open (the first
// of their focus order, or the one they say), by window name: that control, not a tab strip or a
// grid before it.
const std::map<QString, QString>& openingFocusNamed();

} // namespace zenfo::test
