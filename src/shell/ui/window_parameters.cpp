/*
 * Applies the parameter record to the main window and keeps that window's placement between runs.
 * Colour and background picture both go through one MdiBackground per MDI area, which remembers
 * the two settings and rebuilds the area's brush when either changes or, with the picture shown,
 * when the viewport is resized. The pictures are painted in code, and the theme pictures are small
 * tiles made to repeat. Placement is stored as Qt's geometry bytes in an ini file under DataPath,
 * which must therefore be set before the window is shown or its placement saved.
 */
#include "shell/ui/window_parameters.h"

#include "common/ui/forms/theme.h"
#include "common/globals.h"
#include "shell/ui/MDIForm1.h"

#include <QEvent>
#include <functional>
#include <QLinearGradient>
#include <QMdiArea>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSettings>

namespace zenfo {

namespace {

// The MDI area paints one brush; a picture centred over a colour is therefore composed into a
// brush of the area's size, again at every resize.
class MdiBackground : public QObject {
 public:
  // Being a child of the area, the object is deleted with it. The starting colour is the area's
  // own, so showing the picture before a colour is set keeps the ground as it was.
  explicit MdiBackground(QMdiArea* area) : QObject(area), area_(area) {
    setObjectName(QStringLiteral("MdiBackground"));
    colour_ = area->background().color();
    area->viewport()->installEventFilter(this);
  }

  static MdiBackground* of(QMdiArea* area) {
    // The class has no Q_OBJECT, so findChild cannot tell its type; it is found by object name and
    // confirmed by the cast. Creating it only when absent keeps one set of state per area.
    QObject* existing = area->findChild<QObject*>(QStringLiteral("MdiBackground"), Qt::FindDirectChildrenOnly);
    if (auto* background = dynamic_cast<MdiBackground*>(existing)) return background;
    return new MdiBackground(area);
  }

  void setColour(const QColor& colour) {
    colour_ = colour;
    refresh();
  }
  void setPictureShown(bool shown) {
    pictureShown_ = shown;
    refresh();
  }
  QColor colour() const { return colour_; }
  bool pictureShown() const { return pictureShown_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A plain colour fills any size, so only the composed picture has to be rebuilt. The event is
    // passed on, so the area still handles its resize.
    if (event->type() == QEvent::Resize && pictureShown_) refresh();
    return QObject::eventFilter(watched, event);
  }

 private:
  void refresh() {
    if (!pictureShown_) {
      area_->setBackground(colour_);
      return;
    }
    // At least 1 x 1, because an empty size would give a null pixmap that cannot be painted on.
    const QSize size = area_->viewport()->size().expandedTo(QSize(1, 1));
    QPixmap canvas(size);
    canvas.fill(colour_);
    const QPixmap picture = mainWindowBackgroundPicture();
    QPainter painter(&canvas);
    // A 1000 x 700 viewport puts the 460 x 300 picture at (270, 200). In one 400 wide the offset
    // is -30, so the picture is cut evenly at both sides.
    painter.drawPixmap((size.width() - picture.width()) / 2, (size.height() - picture.height()) / 2, picture);
    // Painting must be over before the canvas is copied into the brush.
    painter.end();
    area_->setBackground(QBrush(canvas));
  }

  QMdiArea* area_;
  // Kept apart from the area's brush, which holds a pixmap and not this colour while the picture
  // is shown.
  QColor colour_;
  bool pictureShown_ = false;
};

// The patterns repeat every 8 pixels and 8 divides 64, so the tiles join without a seam; a new
// pattern needs a step that divides 64 too.
QPixmap themeTile(const QColor& ground, const std::function<void(QPainter&)>& pattern) {
  QPixmap tile(64, 64);
  tile.fill(ground);
  QPainter painter(&tile);
  pattern(painter);
  return tile;
}

} // namespace

// 0xFF8000 gives red 0, green 128 and blue 255. The masks drop whatever lies above the third byte.
QColor parameterColour(int32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

QPixmap mainWindowBackgroundPicture() {
  QPixmap picture(460, 300);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);

  // An open ledger, faint enough for the child windows to stand out over it.
  const QColor ink(40, 60, 100, 70);
  const QColor page(255, 255, 255, 60);
  p.setPen(QPen(ink, 2));
  // The factor -1 or 1 mirrors one page about the spine at x = 230, so the outer edges fall at 230
  // - 190 = 40 and 230 + 190 = 420. The pen is thinned for the ruled lines and set back to 2 for
  // the next page's outline.
  for (int side : {-1, 1}) {
    QPainterPath leaf;
    leaf.moveTo(230, 70);
    leaf.cubicTo(230 + side * 60, 50, 230 + side * 130, 50, 230 + side * 190, 64);
    leaf.lineTo(230 + side * 190, 214);
    leaf.cubicTo(230 + side * 130, 200, 230 + side * 60, 200, 230, 220);
    leaf.closeSubpath();
    p.setBrush(page);
    p.drawPath(leaf);
    p.setPen(QPen(ink, 1));
    for (int y = 92; y < 200; y += 14) p.drawLine(QPointF(230 + side * 24, y), QPointF(230 + side * 170, y + 2));
    p.setPen(QPen(ink, 2));
  }
  QFont title(QStringLiteral("Liberation Sans"));
  title.setPixelSize(34);
  title.setBold(true);
  p.setFont(title);
  p.setPen(QColor(30, 50, 90, 90));
  p.drawText(QRectF(0, 228, 460, 40), Qt::AlignCenter, QStringLiteral("Zenfo 9"));
  QFont subtitle(QStringLiteral("Liberation Sans"));
  subtitle.setPixelSize(16);
  p.setFont(subtitle);
  p.drawText(QRectF(0, 266, 460, 26), Qt::AlignCenter, QStringLiteral("Contabilità Redidaduzodi"));
  return picture;
}

QPixmap themePicture(int index) {
  switch (index) {
    case 1:  // ruled ledger paper
      return themeTile(QColor(234, 241, 250), [](QPainter& p) {
        p.setPen(QColor(214, 226, 243));
        for (int y = 7; y < 64; y += 8) p.drawLine(0, y, 63, y);
      });
    case 2:  // warm paper with a fine hatch
      return themeTile(QColor(247, 242, 230), [](QPainter& p) {
        p.setPen(QColor(236, 228, 210));
        // Starting left of the tile lets the hatch reach its top left corner: the line from x =
        // -56 enters at the left edge and leaves at (7, 0).
        for (int x = -64; x < 64; x += 8) p.drawLine(x, 63, x + 63, 0);
      });
    case 3:  // pale green with a dot grid
      return themeTile(QColor(235, 245, 237), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(215, 232, 219));
        for (int y = 4; y < 64; y += 8)
          for (int x = 4; x < 64; x += 8) p.drawRect(x, y, 1, 1);
      });
    default: return QPixmap();
  }
}

void applyStatusBarAndBackgroundColour(MDIForm1& main, const ParamRecord& params) {
  // Any value other than 1 hides the bar.
  main.setStatusBarVisible(params.ShowStatusBar == 1);
  MdiBackground::of(main.mdiArea())->setColour(parameterColour(params.BackgroundColor));
}

void applyToolbarAndPictures(MDIForm1& main, const ParamRecord& params) {
  main.setToolbarVisible(params.ShowToolbar == 1);
  // The range test keeps themePicture's null picture from reaching the theme.
  if (params.ThemeIndex >= 1 && params.ThemeIndex <= 3) setWindowThemePicture(themePicture(params.ThemeIndex));
  MdiBackground::of(main.mdiArea())->setPictureShown(params.ShowBackgroundPicture == 1);
}

namespace {

const QString PlacementKey = QStringLiteral("MainWindow/geometry");

// QSettings cannot be copied; returning the fresh object directly builds it in the caller's place.
QSettings placementSettings() { return QSettings(DataPath + QStringLiteral("finestra.ini"), QSettings::IniFormat); }

} // namespace

void maximiseMainWindow(MDIForm1& main) {
  // Without a window manager to maximise it the window keeps the size it is shown at: the
  // screen's work area, so every child window fits in it.
  if (const QScreen* screen = main.screen()) main.setGeometry(screen->availableGeometry());
  main.showMaximized();
}

void showMainWindow(MDIForm1& main) {
  const QByteArray kept = placementSettings().value(PlacementKey).toByteArray();
  // restoreGeometry refuses bytes it cannot read, which leads to the same maximised start as
  // having none. The bytes also carry the maximised state, so a plain show() is enough after a
  // successful restore.
  if (kept.isEmpty() || !main.restoreGeometry(kept)) {
    maximiseMainWindow(main);
    return;
  }
  main.show();
}

void saveMainWindowPlacement(const MDIForm1& main) {
  QSettings settings = placementSettings();
  settings.setValue(PlacementKey, main.saveGeometry());
  // Writes the file now instead of leaving it to a later moment while the program is ending.
  settings.sync();
}

// Answers from the remembered setting; if the area has no MdiBackground yet, asking creates one.
QColor mainWindowBackgroundColour(const MDIForm1& main) { return MdiBackground::of(main.mdiArea())->colour(); }

bool mainWindowShowsBackgroundPicture(const MDIForm1& main) {
  return MdiBackground::of(main.mdiArea())->pictureShown();
}

} // namespace zenfo
