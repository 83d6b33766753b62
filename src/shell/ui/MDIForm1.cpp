/*
 * Builds the program's main window, with the menu bar on top and, below it, the toolbar, the work
 * area for child windows and the status bar. The constructor creates the parts first and then
 * hands the work area, the hint line and the popup handler to the rest of the program; the
 * destructor takes them back. Clicks on the toolbar go to the dispatcher by button index. Resizing
 * and showing place the status bar again, and closing is passed to the exit procedure.
 */
#include "shell/ui/MDIForm1.h"

#include "common/ui/forms/control_table.h"
#include "common/ui/forms/hint_line.h"
#include "common/forms/twips.h"
#include "common/ui/forms/windows.h"
#include "common/globals.h"
#include "common/message.h"
#include "shell/ui/dispatch.h"
#include "shell/ui/exit_program.h"
#include "shell/ui/menu_bar.h"
#include "shell/ui/pictures.h"
#include "shell/ui/popup_commands.h"
#include "shell/status_bar.h"
#include "shell/ui/toolbar.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>

namespace zenfo {

namespace {

// A guarded pointer: it turns null by itself when the window is destroyed, and mainWindow() then
// returns null.
QPointer<MDIForm1> theMainWindow;

// Design measures, twips.
constexpr int ClientWidth = 11460;
constexpr int ClientHeight = 6960;
constexpr int ToolbarHeight = 560;
constexpr int ButtonSide = 495;
constexpr int ButtonTop = 30;
constexpr int StatusBarHeight = 270;
constexpr int LabelTop = 15;
constexpr int LabelHeight = 255;
constexpr int LineTop = 30;
constexpr int LineBottom = 230;
constexpr int CompanyLabelWidth = 7000;

// Rounds to the nearest pixel; places left of the panel come out negative and are kept so.
int pixels(double twips) { return int(std::lround(twips / TwipsPerPixel)); }

// Takes twips for left and width. The labels that move with the window are created at 0 and placed
// later by LayoutStatusBar.
QLabel* statusLabel(QWidget* panel, const char* name, int left, int width, Qt::Alignment alignment) {
  auto* label = new QLabel(panel);
  label->setObjectName(QLatin1String(name));
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPointSizeF(9.75);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(palette);
  label->setAlignment(alignment | Qt::AlignVCenter);
  label->setGeometry(twipsToPixels(left, LabelTop, width, LabelHeight));
  return label;
}

QWidget* separatorLine(QWidget* panel, const char* name, QColor colour) {
  auto* line = new QWidget(panel);
  // LayoutStatusBar finds the line again by this name.
  line->setObjectName(QLatin1String(name));
  // Without this the widget would not paint its palette's colour.
  line->setAutoFillBackground(true);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, colour);
  line->setPalette(palette);
  line->resize(1, twipsToPixels(LineBottom - LineTop));
  return line;
}

} // namespace

MDIForm1* mainWindow() { return theMainWindow; }

void ShowCompanyCode() { ShowMessage(QStringLiteral("Codice azienda: ") + CompanyCode, 64, QString()); }

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MDIForm1"));
  setWindowTitle(MainWindowTitle);
  menuBar()->setObjectName(QStringLiteral("Menu1"));
  BuildMenuBar(menuBar());

  auto* frame = new QWidget;
  auto* column = new QVBoxLayout(frame);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  toolbar_ = buildToolbar();
  mdiArea_ = new QMdiArea;
  mdiArea_->setObjectName(QStringLiteral("MdiArea"));
  // A child window larger than the work area is scrolled to, never cut off.
  mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  statusBar_ = buildStatusBar();
  column->addWidget(toolbar_);
  // The stretch of 1 gives the work area all the spare height; the two bars keep their fixed ones.
  column->addWidget(mdiArea_, 1);
  column->addWidget(statusBar_);
  setCentralWidget(frame);
  // The design height leaves out the menu bar, so its height is added.
  resize(twipsToPixels(ClientWidth), twipsToPixels(ClientHeight) + menuBar()->sizeHint().height());

  // From here on other code can reach the window, so all its parts must already exist.
  theMainWindow = this;
  setMdiArea(mdiArea_);
  setHintLine(hintLabel_);
  // The handler found here is kept, for the destructor to put back.
  previousPopupHandler_ = setPopupCommandHandler(RunPopupCommand);
  refreshCommandStates();
}

MDIForm1::~MDIForm1() {
  // Cleared only if it is still this window's area; one set since by other code stays.
  if (zenfo::mdiArea() == mdiArea_) setMdiArea(nullptr);
  setHintLine(nullptr);
  setPopupCommandHandler(previousPopupHandler_);
}

QWidget* MDIForm1::buildToolbar() {
  auto* strip = new QWidget;
  strip->setObjectName(QStringLiteral("Picture5"));
  strip->setFixedHeight(twipsToPixels(ToolbarHeight));
  strip->setAutoFillBackground(true);
  QPalette palette = strip->palette();
  palette.setBrush(QPalette::Window, QBrush(toolbarBackground()));
  strip->setPalette(palette);
  for (const ToolbarButton& b : toolbarButtons()) {
    auto* button = new QToolButton(strip);
    // toolbarButton() finds the button again by this indexed name.
    button->setObjectName(ctl::arrayName(QStringLiteral("Button"), b.index));
    button->setToolTip(b.tooltip);
    button->setIcon(QIcon(toolbarPicture(b.index)));
    button->setIconSize(QSize(28, 28));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);  // the focus stays in the window being typed into
    button->setGeometry(twipsToPixels(b.left, ButtonTop, ButtonSide, ButtonSide));
    // Copied so that the handler holds the number itself and not a reference into the loop.
    const int index = b.index;
    connect(button, &QToolButton::clicked, this, [index] { DispatchToolbarButton(index); });
  }
  return strip;
}

QWidget* MDIForm1::buildStatusBar() {
  auto* panel = new QFrame;
  panel->setObjectName(QStringLiteral("XPPanel3"));
  panel->setFixedHeight(twipsToPixels(StatusBarHeight));
  // The hint label alone gets its final place here, and its text is written through setHintLine.
  hintLabel_ = statusLabel(panel, "Label1", 240, 4455, Qt::AlignLeft);
  yearLabel_ = statusLabel(panel, "Label2", 0, 735, Qt::AlignHCenter);
  emptyLabel_ = statusLabel(panel, "Label3", 0, 735, Qt::AlignHCenter);
  companyLabel_ = statusLabel(panel, "Label4", 0, CompanyLabelWidth, Qt::AlignLeft);
  const QColor dark(0x80, 0x80, 0x80);
  const QColor light(0xE0, 0xE0, 0xE0);
  // The lines form dark and light pairs by position, not by number: 1 with 2, 5 with 3, 6 with 4.
  for (const char* name : {"Line1", "Line5", "Line6"}) separatorLine(panel, name, dark);
  for (const char* name : {"Line2", "Line3", "Line4"}) separatorLine(panel, name, light);
  // The labels have no click signal, so eventFilter watches their mouse events.
  for (QLabel* label : {yearLabel_, emptyLabel_, companyLabel_}) label->installEventFilter(this);
  return panel;
}

void MDIForm1::LayoutStatusBar() {
  // Measured on the outer width, frame included, and not on the panel's.
  const StatusBarPlaces places = statusBarPlacesFor(double(pixelsToTwips(frameGeometry().width())));
  const int lineTop = twipsToPixels(LineTop);
  // Returns the pixel where the line was put, from which the light line of the pair takes its
  // lower limit. INT_MIN means no limit, and a line not found gives 0.
  auto placeLine = [&](const char* name, double x, int atLeast = INT_MIN) {
    if (auto* line = statusBar_->findChild<QWidget*>(QLatin1String(name))) {
      const int left = std::max(pixels(x), atLeast);
      line->move(left, lineTop);
      return left;
    }
    return 0;
  };
  // The light line of each pair stands 9 twips right of the dark one: a pixel at least.
  placeLine("Line2", places.line2, placeLine("Line1", places.line1) + 1);
  placeLine("Line3", places.line3, placeLine("Line5", places.line5) + 1);
  placeLine("Line4", places.line4, placeLine("Line6", places.line6) + 1);
  yearLabel_->move(pixels(places.label2), yearLabel_->y());
  emptyLabel_->move(pixels(places.label3), emptyLabel_->y());
  // The company name ends at the panel's right edge, however narrow the main window.
  const int companyLeft = pixels(places.label4);
  // In a window 800 pixels wide, a name starting at 500 gets at most 300. A start beyond the edge
  // gives width 0 instead of a negative one.
  companyLabel_->setGeometry(companyLeft, companyLabel_->y(),
                             std::clamp(width() - companyLeft, 0, twipsToPixels(CompanyLabelWidth)),
                             companyLabel_->height());
}

// Null when the toolbar has no button of that index.
QAbstractButton* MDIForm1::toolbarButton(int index) const {
  return toolbar_->findChild<QAbstractButton*>(ctl::arrayName(QStringLiteral("Button"), index));
}

void MDIForm1::setToolbarVisible(bool visible) { toolbar_->setVisible(visible); }
void MDIForm1::setStatusBarVisible(bool visible) { statusBar_->setVisible(visible); }

void MDIForm1::setWorkYearLabel(const QString& year) {
  yearLabel_->setText(year);
  yearLabel_->setToolTip(QStringLiteral("Anno contabile corrente: ") + year);
}

void MDIForm1::setCompanyLabel(const QString& name) { companyLabel_->setText(name); }
QString MDIForm1::companyLabelText() const { return companyLabel_->text(); }

// Brings menu and toolbar into line with the windows registered at this moment; it has to run
// again after later registrations. Buttons whose action is not a command stay enabled.
void MDIForm1::refreshCommandStates() {
  refreshMenuBar(menuBar());
  for (const ToolbarButton& b : toolbarButtons())
    if (QAbstractButton* button = toolbarButton(b.index))
      button->setEnabled(b.action != ToolbarButton::Command || isCommandAvailable(b.commandKey));
}

void MDIForm1::closeEvent(QCloseEvent* event) {
  // The main window goes only with the end of the program.
  event->ignore();
  // The event is already refused, so if the exit is called off and this returns, the window simply
  // stays.
  ExitProgram();
}

void MDIForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  LayoutStatusBar();
}

// Repeats the layout because the window frame, which counts in the outer width, is not known
// before showing, and the command states because windows may have been registered since the
// constructor ran.
void MDIForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  LayoutStatusBar();
  refreshCommandStates();
}

bool MDIForm1::eventFilter(QObject* watched, QEvent* event) {
  // The type is tested before the cast, which is valid only for mouse events.
  const bool leftButton = (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick) &&
                          static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
  if (leftButton) {
    // The year and the empty label answer a click, the company name only a double click.
    const bool click = event->type() == QEvent::MouseButtonRelease && (watched == yearLabel_ || watched == emptyLabel_);
    // Qt sends the double click in place of the second press, so the message appears before that
    // button is released.
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick && watched == companyLabel_;
    if (click || doubleClick) {
      ShowCompanyCode();
      // Stops the event here; whatever is not answered goes on to the base class.
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

} // namespace zenfo
