// A list of one-line texts filled at once: every line in order with the data the window gives
// it, each row as the list would have sized it line by line (so the widest line can still be
// scrolled to, wherever it is), and a click on a row choosing that row; and the widths counted
// for a fixed-pitch font, equal to the measured ones.
#include "common/fixed_font.h"
#include "common/ui/forms/list_lines.h"
#include "common/ui/report/print_font.h"
#include "common/ui/text_widths.h"
#include "support/gui_test.h"

#include <QListWidget>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace zenfo::test {
namespace {

class ListLinesTest : public GuiTest {};

QStringList itemsOf(const QListWidget& list) {
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
  return texts;
}

// Lines of every length, the widest neither first nor last; with `measured`, one with characters
// whose width is not counted (a combining accent, characters of another font).
QStringList someLines(bool measured) {
  QStringList lines;
  for (int i = 0; i < 300; ++i) lines << QStringLiteral("%1 riga").arg(i, 5) + QString(i % 17, u'x');
  lines[137] = QStringLiteral("01/02/2016 00012 la riga più larga della lista ") + QString(120, u'9');
  if (measured) lines[200] = QStringLiteral("e\u0301 \u6f22\u5b57 ") + QString(40, u'w');
  return lines;
}

TEST_F(ListLinesTest, ShowsEveryLineInOrderWithItsDataAndRowsSizedAsEachLineWouldBe) {
  for (const QString& family : {QString(FixedFontFamily), QStringLiteral("DejaVu Sans")})
  for (const bool measured : {false, true}) {
    SCOPED_TRACE(family.toStdString() + (measured ? ", a line measured" : ""));
    const QStringList lines = someLines(measured);
    QListWidget shown;
    QListWidget lineByLine;
    for (QListWidget* list : {&shown, &lineByLine}) {
      list->setFont(QFont(family, 9));
      list->resize(400, 200);
      list->addItem(QStringLiteral("left over from before"));
      list->show();
    }
    showListLines(&shown, lines, [](QListWidgetItem& item, qsizetype i) { item.setData(Qt::UserRole, int(i) * 2); });
    lineByLine.clear();
    for (const QString& line : lines) lineByLine.addItem(line);
    processEvents();

    EXPECT_EQ(itemsOf(shown), lines);
    for (int i = 0; i < shown.count(); ++i) ASSERT_EQ(shown.item(i)->data(Qt::UserRole).toInt(), i * 2) << i;
    // The widest line reaches as far as it did, and every row is as high.
    EXPECT_EQ(shown.horizontalScrollBar()->maximum(), lineByLine.horizontalScrollBar()->maximum());
    EXPECT_GT(shown.horizontalScrollBar()->maximum(), 0);
    for (int i = 0; i < shown.count(); ++i)
      ASSERT_EQ(shown.visualItemRect(shown.item(i)), lineByLine.visualItemRect(lineByLine.item(i))) << i;

    // A click on a row, scrolled to, chooses that row.
    shown.scrollToItem(shown.item(250));
    processEvents();
    const QPoint at = shown.visualItemRect(shown.item(250)).center();
    ASSERT_EQ(shown.itemAt(at), shown.item(250));
    shown.setCurrentItem(shown.itemAt(at));
    EXPECT_EQ(shown.currentRow(), 250);
  }
}

TEST_F(ListLinesTest, ShowingNothingEmptiesTheList) {
  QListWidget list;
  showListLines(&list, {QStringLiteral("uno"), QStringLiteral("due")});
  showListLines(&list, {});
  EXPECT_EQ(list.count(), 0);
}

TEST_F(ListLinesTest, WidthsCountedInAFixedPitchFontEqualTheMeasuredOnes) {
  const QStringList texts{
      QString(),
      QStringLiteral("Fattura 00012 del 01/02/2016      1.234,56"),
      QStringLiteral("perché più però ÀÈÌÒÙ ¯¯¯¯ £ § °"),
      QStringLiteral("ffi fl -> != <= === www"),
      QStringLiteral("€ 1.234,56"),
      QStringLiteral("e\u0301 combining"),
      QStringLiteral("\u6f22\u5b57 wide"),
      QStringLiteral("tab\there"),
      QStringLiteral("soft\u00adhyphen"),
      QStringLiteral("\U0001F600 outside the plane"),
  };
  struct Case {
    PrintFontSpec font;
    bool fixed;
  };
  const Case cases[] = {
      {{QString(FixedFontFamily), 10, false}, true},
      {{QString(FixedFontFamily), 9, true}, true},
      {{QStringLiteral("Liberation Mono"), 7.5, false}, true},
      {{QStringLiteral("Liberation Sans"), 10, false}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font.name.toStdString() + " " + std::to_string(c.font.pointSize));
    QFont font = makePrintFont(c.font);
    // makePrintFont asks for a fixed pitch where a family is missing; this one is wanted as it is.
    if (!c.fixed) font.setStyleHint(QFont::SansSerif);
    const QFontMetricsF metrics(font, referenceDevice());
    const TextWidths widths(metrics);
    EXPECT_EQ(widths.fixedAdvance() > 0, c.fixed);
    for (const QString& text : texts) EXPECT_EQ(widths.width(text), metrics.horizontalAdvance(text)) << text.toStdString();
    EXPECT_EQ(widths.counts(texts[1]), c.fixed);
  }
}

} // namespace
} // namespace zenfo::test
