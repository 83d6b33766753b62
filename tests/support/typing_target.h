// Where what the operator types at a window arrives and does something: the check of the focus a
// window opens with, shared by the tests over every registered window.
#pragma once

class QWidget;

namespace zenfo::test {

// An enabled field that is not read-only, a button, a check box, the chosen option of a group
// (or any when none is chosen), a combo, a list, a calendar, or a grid that edits or lists.
bool typingReaches(const QWidget* widget);

} // namespace zenfo::test
