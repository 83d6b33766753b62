/*
 * Diverts Qt's messages into the object's list until its destructor restores handler and
 * strictness.
 */
#include "support/relaxed_checks.h"

#include "common/forms/framework_faults.h"

namespace zenfo::test {

namespace {
// File-wide because a Qt message handler is a plain function pointer, whose lambda can capture
// nothing.
QStringList* sink = nullptr;
} // namespace

RelaxedChecks::RelaxedChecks() : wasStrict_(strictFrameworkChecks()) {
  sink = &logged_;
  setStrictFrameworkChecks(false);
  previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
    if (sink) *sink << text;
  });
}

RelaxedChecks::~RelaxedChecks() {
  qInstallMessageHandler(previous_);
  setStrictFrameworkChecks(wasStrict_);
  sink = nullptr;
}

} // namespace zenfo::test
