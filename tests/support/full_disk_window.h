// A window's confirmation on a disk that fills after 0, 1, 2 ... writes: each failed click says
// so, writes nothing and keeps every field of the window as the operator left it, until a click
// goes through.
#pragma once

#include "isam/isam.h"
#include "support/message_script.h"
#include "support/window_driver.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace zenfo::test {

// What every named field, box and list of a window holds.
inline std::map<QString, QString> fieldValues(Form& w) {
  std::map<QString, QString> values;
  for (const QLineEdit* e : w.findChildren<QLineEdit*>())
    if (!e->objectName().isEmpty()) values[e->objectName()] = e->text();
  for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
    if (b->isCheckable() && !b->objectName().isEmpty()) values[b->objectName()] = b->isChecked() ? "1" : "0";
  for (const QComboBox* c : w.findChildren<QComboBox*>())
    if (!c->objectName().isEmpty()) values[c->objectName()] = c->currentText();
  for (const QListWidget* l : w.findChildren<QListWidget*>()) {
    if (l->objectName().isEmpty()) continue;
    QString lines = QString::number(l->currentRow());
    for (int i = 0; i < l->count(); ++i) lines += u'\n' + l->item(i)->text();
    values[l->objectName()] = lines;
  }
  return values;
}

// Clicks `button` of `w` on a disk that fills after 0, 1, 2 ... writes until what `books` reads
// changes. Every click before that one must fail aloud, leave `books` as it was, and keep the
// window open with its fields as they were. `beforeClick` runs before each click (answers a
// question the click asks). The caller checks what the last click wrote; whether that click
// closed the window is the result, read through a guard (a closed window deletes itself, so the
// caller's reference may no longer lead anywhere).
template <typename Books>
bool expectFullDiskKeepsTheWindow(Form& window, const QString& button, MessageScript& messages, Books books,
                                  const std::function<void()>& beforeClick = {}) {
  const QPointer<Form> w(&window);
  for (int writes = 0;; ++writes) {
    SCOPED_TRACE(testing::Message() << "disk full after " << writes << " writes");
    const auto before = books();
    const std::map<QString, QString> fields = fieldValues(*w);
    messages.clear();
    if (beforeClick) beforeClick();
    isam::setDiskFullAfterWrites(writes);
    click(*w, button);
    isam::setDiskFullFault(false);
    if (books() != before) return isClosed(w);
    if (isClosed(w)) {
      ADD_FAILURE() << "a failed click closed the window";
      return true;
    }
    EXPECT_FALSE(messages.shown().empty());
    EXPECT_EQ(fieldValues(*w), fields);
    if (writes >= 500) {
      ADD_FAILURE() << "no click went through";
      return false;
    }
  }
}

} // namespace zenfo::test
