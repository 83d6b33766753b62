// The lines of a report as its rule composes them: text lines in the print font, the page breaks
// the report decides and its switches to bold, and nothing of a printer. A rule hands them back;
// the window sends them to the preview or the printer (printReportLines in report_printer.h),
// where a page that runs past the paper still breaks as the printer measures it. Tests read the
// lines as they are.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zenfo {

// Where a report writes its lines: the printer itself, or a ReportLines kept for later.
class ReportLineSink {
 public:
  virtual ~ReportLineSink() = default;
  // One line; an empty text gives an empty line.
  virtual void PrintReportLine(const QString& text) = 0;
  // Ends the current page and starts the next.
  virtual void newPage() = 0;
  virtual void setBold(bool bold) = 0;
};

struct ReportStep {
  enum class Kind { Line, NewPage, Bold, Regular };
  Kind kind = Kind::Line;
  QString text;  // the line's, for Kind::Line
  friend bool operator==(const ReportStep&, const ReportStep&) = default;
};

class ReportLines final : public ReportLineSink {
 public:
  void PrintReportLine(const QString& text) override;
  void newPage() override;
  void setBold(bool bold) override;

  const QList<ReportStep>& steps() const { return steps_; }
  bool isEmpty() const { return steps_.isEmpty(); }
  // The lines in order, page breaks and bold left out.
  QStringList lineTexts() const;
  // The lines page by page as the report broke them.
  QList<QStringList> pages() const;

 private:
  QList<ReportStep> steps_;
};

} // namespace zenfo
