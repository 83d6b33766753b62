/*
 * Keeps the preview's zoom, page and outcome, and turns each window event into calls on the view.
 * Zoom changes pass through applyZoom and page changes after loading through onSpinChange, so
 * labels, spin and page area stay in step. The print and PDF actions record their result with
 * noteOutcome, which also tells the listener. A successful print closes the window, whereas saving
 * a PDF leaves it open.
 */
#include "common/ui/report/preview_controller.h"

#include <QPrinter>
#include <algorithm>

#include "common/message.h"
#include "common/numbers.h"
#include "common/typed_path.h"
#include "common/ui/report/print_dialogs.h"
#include "common/ui/report/report_document.h"
#include "common/ui/report/report_output.h"

namespace zenfo {

namespace {
constexpr int kZoomStep = 5;
constexpr int kDefaultZoom = 80;
} // namespace

PreviewController::PreviewController(std::shared_ptr<const ReportDocument> document,
                                     PreviewView& view)
    : document_(std::move(document)), view_(view) {}

int PreviewController::pageCount() const { return document_ ? document_->pageCount() : 0; }

int PreviewController::startingZoom(const QString& previewZoom) {
  // Read like the parameter's own number: leading blanks skipped, digits up to the first other
  // character ("75%" is 75).
  const QString text = previewZoom.trimmed();
  int digits = 0;
  while (digits < text.size() && digits < 6 && text.at(digits).isDigit()) ++digits;
  // Six digits at most keep the number within an int: "1234567" reads as 123456, which the page
  // area then cuts to its maximum. Text that starts with no digit, such as "-50", reads as 0 and
  // so takes the default, as does "0" itself.
  const int value = text.left(digits).toInt();
  return value > 0 ? value : kDefaultZoom;
}

void PreviewController::load(const QString& previewZoom) {
  applyZoom(startingZoom(previewZoom));
  page_ = 1;
  // The upper bound is at least 1, so a document with no pages still gives the spin a valid range.
  // Setting the spin raises no event, hence the explicit showPage and setPageText after it.
  view_.setPageSpin(1, std::max(1, pageCount()));
  view_.showPage(1);
  view_.setPageText(formatNumber(1, u"###"));
  onPageNotification();
}

void PreviewController::applyZoom(int percent) {
  // The zoom kept is the one the view accepted, not the one asked for. At 400 a step up asks for
  // 405 and gets 400 back, so the next step down goes to 395 at once.
  zoom_ = view_.setPageZoom(percent);
  view_.setZoomText(formatNumber(zoom_, u"###"));
}

void PreviewController::onSpin2Up() { applyZoom(zoom_ + kZoomStep); }
void PreviewController::onSpin2Down() { applyZoom(zoom_ - kZoomStep); }

// Also serves the first and last page spins, so the page spin follows their jumps. With no pages,
// onSpin3Up passes 0 and the clamp makes it 1.
void PreviewController::onSpinChange(int value) {
  const int last = std::max(1, pageCount());
  page_ = std::clamp(value, 1, last);
  view_.setPageSpin(page_, last);
  view_.showPage(page_);
  view_.setPageText(formatNumber(page_, u"###"));
}

void PreviewController::onSpin3Down() { onSpinChange(1); }
void PreviewController::onSpin3Up() { onSpinChange(pageCount()); }

void PreviewController::onPageNotification() {
  // A document of 12 pages gives "1/12". The page on view has its own label, so turning pages does
  // not touch this text.
  view_.setRangeText(QStringLiteral("1/") + QString::number(pageCount()));
}

void PreviewController::noteOutcome(PrintOutcome outcome) {
  // Each result is combined with the earlier ones, since several actions can follow one another in
  // one preview. The listener gets the combined outcome, not the latest one.
  outcome_ = combineOutcomes(outcome_, outcome);
  if (outcomeListener_) outcomeListener_(outcome_);
}

void PreviewController::oncommand1Click() {
  if (!document_) return;
  // A print that failed keeps the preview, so the pages can still be saved as a PDF file.
  const bool printed = printReportOnCurrentPrinter(*document_);
  // The outcome is noted before the window closes, because closing destroys the window and this
  // controller with it. Nothing may use the members after closeWindow.
  noteOutcome(printed ? PrintOutcome::Printed : PrintOutcome::Failed);
  if (printed) view_.closeWindow();
}

void PreviewController::onCommand2Click() {
  if (!document_) return;
  QPrinter printer(QPrinter::HighResolution);
  prepareCurrentPrinter(printer);
  // Cancelling the dialog returns before any outcome is noted, so the preview stays as it was.
  if (!showPrinterDialog(printer, view_.dialogParent())) return;
  if (printReportOnChosenPrinter(*document_, printer)) {
    noteOutcome(PrintOutcome::Printed);
    view_.closeWindow();
    return;
  }
  noteOutcome(PrintOutcome::Failed);
}

void PreviewController::onCommad5Click() {
  if (!document_) return;
  const QString typed = askPdfFileName(view_.dialogParent());
  if (typed.isEmpty()) return;
  const TypedSave words{.saved = QStringLiteral("La stampa è stata salvata nel file"),
                        .refused = QStringLiteral("La stampa non è stata salvata."),
                        .failed = QStringLiteral("Non è stato possibile creare il file"),
                        .title = QStringLiteral("Salva"),
                        .failedTitle = QStringLiteral("Salva")};
  // Set inside the writer, this flag separates a file that could not be written from one never
  // begun; saveAtTypedPath returns false for both.
  bool tried = false;
  const bool saved = saveAtTypedPath(typed, words, [&](const QString& path, QString& error) {
    tried = true;
    return writeReportPdf(*document_, path, error);
  });
  // A path refused or a folder the operator chose not to make leaves the pages as they were.
  if (tried) noteOutcome(saved ? PrintOutcome::SavedAsPdf : PrintOutcome::Failed);
}

// Leaves the outcome alone: a PDF saved earlier still counts after the window is dropped.
void PreviewController::oncommand3Click() { view_.closeWindow(); }

} // namespace zenfo
