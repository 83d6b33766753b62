// "Anteprima di stampa": the print preview. It shows the pages of a composed document with zoom
// and page spins and lets the operator print them, choose a printer, save them as a PDF file
// or drop them. Its behaviour lives in PreviewController; this file builds the controls.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "common/report/preview_controller.h"

class QLabel;

namespace zenfo {

class PreviewPageView;
class SpinButton;

class ANTEP : public QDialog, private PreviewView {
  Q_OBJECT

 public:
  // Runs the load steps at once: the window exists, hidden, with the document's first page at
  // the starting zoom of previewZoom.
  explicit ANTEP(std::shared_ptr<const ReportDocument> document, const QString& previewZoom,
                 QWidget* parent = nullptr);
  ~ANTEP() override;

  // Centres the window and shows it modally until one of its buttons (or the close box)
  // closes it.
  int ShowModal();

  PreviewController& controller() { return controller_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildControls();
  void applyTheme();
  void centreOnScreen();

  int setPageZoom(int percent) override;
  void showPage(int page) override;
  void setZoomText(const QString& text) override;
  void setPageText(const QString& text) override;
  void setRangeText(const QString& text) override;
  void setPageSpin(int value, int maximum) override;
  void closeWindow() override;
  QWidget* dialogParent() override { return this; }

  PreviewController controller_;
  QLabel* Label1 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label5 = nullptr;
  SpinButton* Spin = nullptr;
  SpinButton* Spin2 = nullptr;
  SpinButton* Spin3 = nullptr;
  PreviewPageView* VSPrinter = nullptr;
};

// Test seam: called with the preview once its modal loop runs, so a test can drive it (find
// the controls by name, click) and close it. Returns the previous handler.
using AntepShownHandler = std::function<void(ANTEP& window)>;
AntepShownHandler SetAntepShownHandler(AntepShownHandler handler);

} // namespace zenfo
