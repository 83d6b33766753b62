#include "support/relaxed_checks.h"

#include "common/forms/framework_faults.h"

namespace zenfo::test {

namespace {
QStringList* sink = nullptr;
} // namespace

RelaxedChecks::RelaxedChecks() : wasStrict_(StrictFrameworkChecks()) {
  sink = &logged_;
  SetStrictFrameworkChecks(false);
  previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
    if (sink) *sink << text;
  });
}

RelaxedChecks::~RelaxedChecks() {
  qInstallMessageHandler(previous_);
  SetStrictFrameworkChecks(wasStrict_);
  sink = nullptr;
}

} // namespace zenfo::test
