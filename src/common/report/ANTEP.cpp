/*
 * Builds the print preview window from a table of controls and ties it to its controller in both
 * directions. Spins and buttons forward their signals to controller_, which answers through the
 * PreviewView overrides that set the zoom, page and label texts. The constructor creates the
 * controls first, then hands the document to the page area, and loads the controller last.
 * ShowModal centres the finished window and blocks until it closes.
 */
#include "common/report/ANTEP.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "common/report/preview_page_view.h"
#include "common/report/report_settings.h"
#include "common/report/spin_button.h"

namespace zenfo {

namespace {

// Shared by all previews; while it is empty, ShowModal schedules no callback.
AntepShownHandler shownHandler;

// At 15 twips per pixel the client area of 13650 by 7755 becomes 910 by 517 pixels.
constexpr int kTwipsPerPixel = 15;
constexpr int kClientWidthTwips = 13650;
constexpr int kClientHeightTwips = 7755;

enum class Kind { Label, Spin, Button, PageArea };

struct ControlSpec {
  Kind kind;
  const char* name;
  int left, top, width, height;  // twips
  const char* text;
};

// The names become object names, and buildControls finds the widgets again by them, so a spelling
// changed here must change there too.
constexpr ControlSpec kControls[] = {
    {Kind::Label, "Label2", 120, 360, 1215, 225, "Zoom"},
    {Kind::Spin, "Spin2", 120, 630, 615, 285, ""},
    {Kind::Label, "Label3", 720, 660, 615, 255, "80"},
    {Kind::Label, "Label4", 120, 1320, 1215, 255, "Pagina"},
    {Kind::Spin, "Spin", 120, 1590, 615, 285, ""},
    {Kind::Label, "Label1", 720, 1620, 615, 255, "1"},
    {Kind::Spin, "Spin3", 120, 2040, 615, 285, ""},
    {Kind::Label, "Label5", 720, 2070, 615, 255, "1/1"},
    {Kind::Button, "command1", 120, 2880, 1335, 375, "&Stampa"},
    {Kind::Button, "Command2", 120, 3480, 1335, 375, "S&tampante"},
    {Kind::Button, "Commad5", 120, 4080, 1335, 375, "&Crea PDF"},
    {Kind::Button, "command3", 120, 4680, 1335, 375, "&Annulla"},
    {Kind::PageArea, "VSPrinter", 1680, 120, 11655, 7455, ""},
};

// Integer division loses nothing while the table keeps to multiples of 15: Label2 at 120, 360
// sized 1215 by 225 lands at 8, 24 sized 81 by 15.
QRect pixels(const ControlSpec& c) {
  return QRect(c.left / kTwipsPerPixel, c.top / kTwipsPerPixel, c.width / kTwipsPerPixel,
               c.height / kTwipsPerPixel);
}

QColor groundColour(int theme) {
  switch (theme) {
    case 1: return QColor(215, 240, 247);
    case 2: return QColor(189, 211, 255);
    case 3: return QColor(224, 224, 224);
    default: return QColor(237, 237, 232);
  }
}

} // namespace

ANTEP::ANTEP(std::shared_ptr<const ReportDocument> document, const QString& previewZoom,
             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      controller_(document, *this) {
  setObjectName(QStringLiteral("ANTEP"));
  setWindowTitle(QStringLiteral("Anteprima di stampa"));
  setModal(true);
  setFixedSize(kClientWidthTwips / kTwipsPerPixel, kClientHeightTwips / kTwipsPerPixel);
  buildControls();
  applyTheme();
  // The controller took its own copy of the pointer in the initializer list, so the parameter can
  // be moved from here. This comes before load, which needs the page area to hold the document
  // already.
  VSPrinter->setDocument(std::move(document));
  controller_.load(previewZoom);
}

ANTEP::~ANTEP() = default;

void ANTEP::buildControls() {
  // Each widget gets the dialog as parent, which deletes it; the member pointers only refer to it.
  for (const ControlSpec& spec : kControls) {
    QWidget* widget = nullptr;
    const QString text = QString::fromUtf8(spec.text);
    switch (spec.kind) {
      case Kind::Label: widget = new QLabel(text, this); break;
      case Kind::Spin: widget = new SpinButton(this); break;
      case Kind::Button: widget = new QPushButton(text, this); break;
      case Kind::PageArea: widget = new PreviewPageView(this); break;
    }
    widget->setObjectName(QString::fromLatin1(spec.name));
    widget->setGeometry(pixels(spec));
  }

  // findChild matches both type and name and returns null on a mismatch, and the view overrides
  // use these pointers unchecked.
  Label1 = findChild<QLabel*>(QStringLiteral("Label1"));
  Label3 = findChild<QLabel*>(QStringLiteral("Label3"));
  Label5 = findChild<QLabel*>(QStringLiteral("Label5"));
  Spin = findChild<SpinButton*>(QStringLiteral("Spin"));
  Spin2 = findChild<SpinButton*>(QStringLiteral("Spin2"));
  Spin3 = findChild<SpinButton*>(QStringLiteral("Spin3"));
  VSPrinter = findChild<PreviewPageView*>(QStringLiteral("VSPrinter"));

  // Spin2 and Spin3 report only steps up or down, while Spin carries the page number itself and
  // passes its new value on.
  connect(Spin2, &SpinButton::spinUp, this, [this] { controller_.onSpin2Up(); });
  connect(Spin2, &SpinButton::spinDown, this, [this] { controller_.onSpin2Down(); });
  connect(Spin, &SpinButton::valueChanged, this, [this](int value) { controller_.onSpinChange(value); });
  connect(Spin3, &SpinButton::spinUp, this, [this] { controller_.onSpin3Up(); });
  connect(Spin3, &SpinButton::spinDown, this, [this] { controller_.onSpin3Down(); });

  const auto button = [this](const char* name) {
    return findChild<QPushButton*>(QString::fromLatin1(name));
  };
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then click
  // one of them.
  for (const char* name : {"command1", "Command2", "Commad5", "command3"})
    button(name)->setAutoDefault(false);
  connect(button("command1"), &QPushButton::clicked, this, [this] { controller_.oncommand1Click(); });
  connect(button("Command2"), &QPushButton::clicked, this, [this] { controller_.onCommand2Click(); });
  connect(button("Commad5"), &QPushButton::clicked, this, [this] { controller_.onCommad5Click(); });
  connect(button("command3"), &QPushButton::clicked, this, [this] { controller_.oncommand3Click(); });
}

void ANTEP::applyTheme() {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, groundColour(ThemeIndex));
  setPalette(palette);
  setAutoFillBackground(true);
}

void ANTEP::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The page area keeps a margin equal to its top offset at the bottom and at the right.
  QRect area = VSPrinter->geometry();
  // At 910 by 517 with the area at 112, 8, it grows from 777 by 497 to 790 by 501. A size that
  // would not be positive is skipped and the old one stays.
  const int top = area.top();
  if (height() - 2 * top > 0) area.setHeight(height() - 2 * top);
  if (width() - area.left() - top > 0) area.setWidth(width() - area.left() - top);
  VSPrinter->setGeometry(area);
}

void ANTEP::centreOnScreen() {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  move(frame.topLeft());
}

int ANTEP::ShowModal() {
  centreOnScreen();
  if (shownHandler) {
    // The zero timer fires only once exec() runs its event loop. The handler is tested again then
    // because it may have been replaced in between.
    QTimer::singleShot(0, this, [this] {
      if (shownHandler) shownHandler(*this);
    });
  }
  return exec();
}

int ANTEP::setPageZoom(int percent) { return VSPrinter->setZoom(percent); }
void ANTEP::showPage(int page) { VSPrinter->showPage(page); }
void ANTEP::setZoomText(const QString& text) { Label3->setText(text); }
void ANTEP::setPageText(const QString& text) { Label1->setText(text); }
void ANTEP::setRangeText(const QString& text) { Label5->setText(text); }

void ANTEP::setPageSpin(int value, int maximum) {
  // Without the blocker, setting the range or value would emit valueChanged and re-enter the
  // controller through onSpinChange.
  const QSignalBlocker blocker(Spin);
  Spin->setRange(1, maximum);
  Spin->setValue(value);
}

// Ends the loop in exec(), so ShowModal returns Rejected for a close made here.
void ANTEP::closeWindow() { done(QDialog::Rejected); }

AntepShownHandler SetAntepShownHandler(AntepShownHandler handler) {
  // After the swap the parameter holds the previous handler, which the caller can pass back later
  // to restore it.
  std::swap(handler, shownHandler);
  return handler;
}

} // namespace zenfo
