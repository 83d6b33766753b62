// The preview's page area: one page of the document drawn at the chosen zoom, scrollable.
#pragma once

#include <QScrollArea>
#include <memory>

class QLabel;

namespace zenfo {

struct ReportDocument;

class PreviewPageView : public QScrollArea {
  Q_OBJECT

 public:
  explicit PreviewPageView(QWidget* parent = nullptr);

  void setDocument(std::shared_ptr<const ReportDocument> document);
  // Keeps the zoom within what the page area can draw and answers the zoom it took.
  int setZoom(int percent);
  int zoom() const { return zoom_; }
  void showPage(int page);
  int shownPage() const { return page_; }

  static constexpr int kMinimumZoom = 10;
  static constexpr int kMaximumZoom = 400;

 private:
  void redraw();

  QLabel* pageLabel_;
  std::shared_ptr<const ReportDocument> document_;
  int zoom_ = 80;
  int page_ = 1;
};

} // namespace zenfo
