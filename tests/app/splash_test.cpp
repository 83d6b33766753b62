// The splash window.
#include "app/Splash.h"

#include "support/gui_test.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace zenfo::test {
namespace {

class SplashTest : public GuiTest {};

TEST_F(SplashTest, CentredWithoutTitleBarAndGoneAtTheFirstKey) {
  Splash* splash = Splash::showOnScreen();
  ASSERT_EQ(findWindow("Splash"), splash);
  EXPECT_TRUE(splash->isVisible());
  // The twips are divided by 15 to get pixels: 5970 / 15 = 398 and 3900 / 15 = 260, the two
  // numbers the centring below starts from.
  EXPECT_EQ(splash->size(), QSize(398, 260));  // 5970 x 3900 twips
  EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The screen's own corner is added because a primary screen need not begin at 0,0. On 1920 x
  // 1080 the offset is (761, 410).
  EXPECT_EQ(splash->pos(), screen.topLeft() + QPoint((screen.width() - 398) / 2, (screen.height() - 260) / 2));

  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QApplication::sendEvent(splash, &press);
  processEvents();
  EXPECT_EQ(findWindow("Splash"), nullptr);
}

} // namespace
} // namespace zenfo::test
