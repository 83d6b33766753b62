#include "common/ui/progress_dialog.h"

#include "common/progress.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressDialog>
#include <algorithm>

namespace zenfo {

namespace {

class ProgressDialogView final : public ProgressView {
 public:
  explicit ProgressDialogView(const QString& title) {
    dialog_.setObjectName(QStringLiteral("Progress"));
    dialog_.setWindowTitle(title);
    dialog_.setCancelButtonText(QStringLiteral("&Annulla"));
    dialog_.setWindowModality(Qt::ApplicationModal);
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
    dialog_.setMinimumDuration(0);
    dialog_.setMinimumWidth(360);
    // The job keeps the hourglass up; over the dialog the operator needs a pointer to press
    // "&Annulla" with.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    dialog_.show();
  }
  ~ProgressDialogView() override {
    dialog_.close();
    QGuiApplication::restoreOverrideCursor();
  }

  void setValue(std::int64_t done, std::int64_t total) override {
    // The bar counts in int; long jobs are scaled to a thousandth.
    if (total <= 0) {
      dialog_.setRange(0, 0);
      return;
    }
    dialog_.setRange(0, 1000);
    dialog_.setValue(static_cast<int>(std::clamp<std::int64_t>(done * 1000 / total, 0, 1000)));
  }

  bool cancelRequested() override {
    QCoreApplication::processEvents();
    return dialog_.wasCanceled();
  }

 private:
  QProgressDialog dialog_;
};

} // namespace

void installProgressDialog() {
  setProgressViewFactory([](const QString& title) -> std::unique_ptr<ProgressView> {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    return std::make_unique<ProgressDialogView>(title);
  });
}

} // namespace zenfo
