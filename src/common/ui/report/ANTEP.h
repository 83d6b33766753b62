// "Anteprima di stampa": the print preview. It shows the pages of a composed document with zoom
// and page spins and lets the operator print them, choose a printer, save them as a PDF file
// or drop them. Its behaviour lives in PreviewController; this file holds the window's
// control table and hands the controller its events. ReportPrinter::EndReport shows it with
// showModal; closing it in any way destroys it with its document.
#pragma once

#include "common/ui/forms/form.h"
#include "common/ui/report/preview_controller.h"

#include <memory>

namespace zenfo {

class ANTEP : public Form, private PreviewView {
  Q_OBJECT

 public:
  // The load step (run by showModal) puts the document's first page in the page area at the
  // starting zoom of previewZoom.
  ANTEP(std::shared_ptr<const ReportDocument> document, const QString& previewZoom);
  ~ANTEP() override;

  PreviewController& controller() { return controller_; }

 protected:
  void load() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int setPageZoom(int percent) override;
  void showPage(int page) override;
  void setZoomText(const QString& text) override;
  void setPageText(const QString& text) override;
  void setRangeText(const QString& text) override;
  void setPageSpin(int value, int maximum) override;
  void closeWindow() override;
  QWidget* dialogParent() override { return this; }

  PreviewController controller_;
  QString previewZoom_;
};

} // namespace zenfo
