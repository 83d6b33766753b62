/*
 * Receives every modal window as it is shown and runs the action expected next, failing the test
 * on a window out of turn.
 */
#include "support/modal_script.h"

#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace zenfo::test {

ModalScript::ModalScript() : handler_(setModalShownHandler, [this](Form& form) { shown(form); }) {}

void ModalScript::expect(const QString& windowName, Action action) {
  expected_.push_back({windowName, std::move(action)});
}

void ModalScript::shown(Form& form) {
  seen_ << form.name();
  if (expected_.empty() || expected_.front().windowName != form.name()) {
    ADD_FAILURE() << "modal window " << form.name().toStdString() << " was not expected";
    form.unload();
    return;
  }
  // Copied and taken off the queue before it runs, so a modal window the action itself opens meets
  // the next expectation.
  const Action action = expected_.front().action;
  expected_.pop_front();
  // The action may close and delete the form; the pointer then turns null.
  QPointer<Form> guard(&form);
  if (action) action(form);
  // An action that leaves its window open would hang the test in the modal loop.
  if (guard && !guard->isClosed()) {
    QTimer::singleShot(5000, [guard] {
      if (!guard || guard->isClosed()) return;
      ADD_FAILURE() << "modal window " << guard->name().toStdString() << " was left open";
      guard->unload();
    });
  }
}

} // namespace zenfo::test
