/*
 * Builds the print preview window from a table of controls and joins it to its controller in both
 * directions. Clicks and spin signals go to the controller, which answers through the PreviewView
 * overrides at the end, and these write to the labels, the page spin and the page area. The zoom
 * and the current page are decided there, so the handlers here only pass events on.
 */
#include "common/ui/report/ANTEP.h"

#include "common/ui/forms/control_table.h"
#include "common/ui/report/preview_page_view.h"
#include "common/ui/report/report_document.h"
#include "common/report/report_settings.h"
#include "common/ui/report/spin_button.h"

#include <QResizeEvent>

namespace zenfo {

namespace {

QColor groundColour(int theme) {
  switch (theme) {
    case 1: return QColor(215, 240, 247);
    case 2: return QColor(189, 211, 255);
    case 3: return QColor(224, 224, 224);
    default: return QColor(237, 237, 232);
  }
}

// Theme 0 leaves the form unthemed, on the default ground of groundColour.
FormSpec antepSpec() {
  FormSpec spec;
  spec.name = QStringLiteral("ANTEP");
  spec.caption = QStringLiteral("Anteprima di stampa");
  spec.width = 13650;
  spec.height = 7755;
  spec.placement = Placement::Centred;
  spec.background = groundColour(ThemeIndex);
  spec.themed = ThemeIndex > 0;
  return spec;
}

// The names are the keys by which the constructor, load and the setters reach their controls, so
// an entry renamed here must be renamed there too, odd spellings included.
ControlTable antepControls() {
  return {
      ctl::label("Label2", "Zoom", 120, 360, 1215, 225),
      ctl::custom<SpinButton>("Spin2", 120, 630, 615, 285),
      ctl::label("Label3", "80", 720, 660, 615, 255),
      ctl::label("Label4", "Pagina", 120, 1320, 1215, 255),
      ctl::custom<SpinButton>("Spin", 120, 1590, 615, 285),
      ctl::label("Label1", "1", 720, 1620, 615, 255),
      ctl::custom<SpinButton>("Spin3", 120, 2040, 615, 285),
      ctl::label("Label5", "1/1", 720, 2070, 615, 255),
      ctl::button("command1", "&Stampa", 120, 2880, 1335, 375),
      ctl::button("Command2", "S&tampante", 120, 3480, 1335, 375),
      ctl::button("Commad5", "&Crea PDF", 120, 4080, 1335, 375),
      ctl::button("command3", "&Annulla", 120, 4680, 1335, 375),
      ctl::custom<PreviewPageView>("VSPrinter", 1680, 120, 11655, 7455),
  };
}

} // namespace

// The controller receives this window as its view while the window is still being built. That
// works because its constructor only stores the reference; the first calls back come from load.
ANTEP::ANTEP(std::shared_ptr<const ReportDocument> document, const QString& previewZoom)
    : Form(antepSpec(), antepControls()), controller_(std::move(document), *this), previewZoom_(previewZoom) {
  auto* zoomSpin = control<SpinButton>("Spin2");
  auto* pageSpin = control<SpinButton>("Spin");
  auto* endSpin = control<SpinButton>("Spin3");
  connect(zoomSpin, &SpinButton::spinUp, this, [this] { controller_.onSpin2Up(); });
  connect(zoomSpin, &SpinButton::spinDown, this, [this] { controller_.onSpin2Down(); });
  // The page spin hands over a value, while the zoom and first/last spins give just a direction:
  // the controller works out the new zoom or page itself.
  connect(pageSpin, &SpinButton::valueChanged, this, [this](int value) { controller_.onSpinChange(value); });
  connect(endSpin, &SpinButton::spinUp, this, [this] { controller_.onSpin3Up(); });
  connect(endSpin, &SpinButton::spinDown, this, [this] { controller_.onSpin3Down(); });

  onClick("command1", [this] { controller_.oncommand1Click(); });
  onClick("Command2", [this] { controller_.onCommand2Click(); });
  onClick("Commad5", [this] { controller_.onCommad5Click(); });
  onClick("command3", [this] { controller_.oncommand3Click(); });
}

ANTEP::~ANTEP() = default;

void ANTEP::load() {
  // The page area gets the document first, so that the zoom and page set by the controller in the
  // next step act on its pages.
  control<PreviewPageView>("VSPrinter")->setDocument(controller_.document());
  controller_.load(previewZoom_);
}

void ANTEP::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  auto* pageArea = control<PreviewPageView>("VSPrinter");
  if (!pageArea) return;
  // The page area keeps a margin equal to its top offset at the bottom and at the right.
  QRect area = pageArea->geometry();
  // With the area at left 112 and top 8, a window 900 wide and 500 high gives it a width of 900 -
  // 112 - 8 = 780 and a height of 500 - 16 = 484. A window too small for a positive result leaves
  // that dimension as it was.
  const int top = area.top();
  if (height() - 2 * top > 0) area.setHeight(height() - 2 * top);
  if (width() - area.left() - top > 0) area.setWidth(width() - area.left() - top);
  pageArea->setGeometry(area);
}

int ANTEP::setPageZoom(int percent) { return control<PreviewPageView>("VSPrinter")->setZoom(percent); }
void ANTEP::showPage(int page) { control<PreviewPageView>("VSPrinter")->showPage(page); }
void ANTEP::setZoomText(const QString& text) { setText("Label3", text); }
void ANTEP::setPageText(const QString& text) { setText("Label1", text); }
void ANTEP::setRangeText(const QString& text) { setText("Label5", text); }

void ANTEP::setPageSpin(int value, int maximum) {
  auto* pageSpin = control<SpinButton>("Spin");
  // Without the blocker a changed value would raise valueChanged and re-enter onSpinChange, which
  // itself calls this method. The range is set before the value, so the value meets the new
  // bounds.
  const QSignalBlocker blocker(pageSpin);
  pageSpin->setRange(1, maximum);
  pageSpin->setValue(value);
}

void ANTEP::closeWindow() { unload(); }

} // namespace zenfo
