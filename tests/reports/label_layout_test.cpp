// The label layout file: the bytes written, what reading gives back, and files that are short or
// are no layout at all.
#include "reports/label_layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "expected_files.h"
#include "support/qt_printers.h"

namespace zenfo {
namespace {

using test::expectedBytes;

// Pins down the label layout file in both directions: labelLayoutFileBytes turns a LabelLayout
// into bytes, applyLabelLayoutFile lays bytes over a layout that already exists, and
// writeLabelLayoutFile saves to disk. Since reading works on an existing layout, what that layout
// held before matters, and several tests fill it first to see what is left alone. This function
// supplies the layout shared by most of them, matched byte for byte by layout.eti.
LabelLayout sampleLayout() {
  LabelLayout layout;
  layout.paper = LabelPaper::Custom;
  layout.customHeightMm = 150;
  layout.columns = 3;
  layout.rows = 8;
  layout.widthMm = 63.5;
  layout.heightMm = 33.9;
  layout.leftMarginMm = 7.5;
  layout.topMarginMm = 12;
  // On and off alternate among the four flags, so two neighbours swapped in the file would show.
  layout.font = {QStringLiteral("Arial"), 11, true, false, true, false};
  layout.alignment = 4;
  // An accented letter, the euro sign and an empty line in the middle put the text encoding and
  // the keeping of empty lines under test.
  layout.lines = {QStringLiteral("Spett.le Ditta Può"), QString(), QStringLiteral("Via Roma, 12"),
                  QStringLiteral("20100 Milano MI"), QStringLiteral("€ Italia")};
  return layout;
}

TEST(LabelLayoutFile, BytesOfALayoutWithAFractionalWidth) {
  EXPECT_EQ(labelLayoutFileBytes(sampleLayout()), expectedBytes("layout.eti"));
}

TEST(LabelLayoutFile, TheLayoutComesBackWhole) {
  const QByteArray bytes = labelLayoutFileBytes(sampleLayout());
  LabelLayout read;
  applyLabelLayoutFile(bytes, read);
  EXPECT_EQ(read, sampleLayout());
  EXPECT_EQ(read.lines[2], "Via Roma, 12");

  // A paper that is not custom writes its height as 0 and reads back so.
  LabelLayout a4 = sampleLayout();
  a4.paper = LabelPaper::Inches11;
  // The target still holds 150 from the read above, so the 0 checked below shows that the file's
  // height replaces the old one.
  applyLabelLayoutFile(labelLayoutFileBytes(a4), read);
  EXPECT_EQ(read.paper, LabelPaper::Inches11);
  EXPECT_EQ(read.customHeightMm, 0);
}

TEST(LabelLayoutFile, AShortFileAppliesWhatItHolds) {
  const QByteArrayList lines = labelLayoutFileBytes(sampleLayout()).split('\n');
  // Ten lines end with the font's size; the font's flags, the alignment and the label's own lines
  // come after it and are therefore absent.
  const QByteArray tenLines = lines.mid(0, 10).join('\n') + '\n';
  LabelLayout read;
  // Set beforehand to prove that a line the file lacks keeps what the layout already had.
  read.lines[0] = QStringLiteral("resta");
  applyLabelLayoutFile(tenLines, read);
  LabelLayout expected = sampleLayout();
  expected.font.bold = expected.font.strikethrough = false;
  expected.alignment = DefaultLabelAlignment;
  expected.lines = {QStringLiteral("resta")};
  EXPECT_EQ(read, expected);
}

TEST(LabelLayoutFile, ReadingForgivesBlanksAndEitherSeparatorAndSkipsWhatIsNoValue) {
  struct Case {
    const char* bytes;
    double width;
    int columns;
    double fontSize;
    bool bold;
    int alignment;
  };
  // Widths are stored in tenths of a millimetre: 635,5 or 635.5 reads as 63.55. In the third case
  // a word for the columns, a number with two commas, a negative font size, "Si" for a flag and an
  // alignment of 9 are each passed over, so those fields keep their defaults.
  const Case cases[] = {
      {"1\r\n 0\r\n 4 \r\n5\r\n  635,5  \r\n", 63.55, 4, 10, false, DefaultLabelAlignment},
      {"1\n0\n4\n5\n635.5\n1\n1\n1\nArial\n10.5\ntrue\n", 63.55, 4, 10.5, true, DefaultLabelAlignment},
      {"1\r\n0\r\nquattro\r\n5\r\n6,3,5\r\n1\r\n1\r\n1\r\nArial\r\n-3\r\nSi\r\n1\r\n1\r\n1\r\n9\r\n", 0, 0, 10,
       false, DefaultLabelAlignment},
      {"", 0, 0, 10, false, DefaultLabelAlignment},
  };
  for (const Case& c : cases) {
    // A new layout for each case, so that a value not taken shows as the default and not as the
    // previous case's.
    LabelLayout read;
    applyLabelLayoutFile(QByteArray(c.bytes), read);
    SCOPED_TRACE(c.bytes);
    EXPECT_DOUBLE_EQ(read.widthMm, c.width);
    EXPECT_EQ(read.columns, c.columns);
    EXPECT_DOUBLE_EQ(read.font.size, c.fontSize);
    EXPECT_EQ(read.font.bold, c.bold);
    EXPECT_EQ(read.alignment, c.alignment);
  }
}

TEST(LabelLayoutFile, APictureChangesNothing) {
  // A PNG's signature and the start of its header chunk, every byte taken (the literal's own
  // length, zeros included).
  static const char header[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0\x1f\xf3\xff" "a\0\0\0";
  QByteArray picture(header, sizeof header - 1);
  // Each of the 64 rounds adds a line break, so the picture has more lines than a layout needs and
  // cannot be turned down merely for being short.
  for (int i = 0; i < 64; ++i) picture += char(i * 37) + QByteArray("\n\x01\x02\x7f");
  // Starting from a filled layout makes any field the picture overwrote visible.
  LabelLayout read = sampleLayout();
  applyLabelLayoutFile(picture, read);
  EXPECT_EQ(read, sampleLayout());
}

TEST(LabelLayoutFile, ASaveThatCannotBeWrittenSaysSoAndLeavesNothing) {
  QTemporaryDir folder;
  const QString notAFolder = folder.filePath(QStringLiteral("fogli.eti"));
  QString error;
  // Saved successfully first: the same file serves below as a path that cannot be a folder, and as
  // proof that failed saves leave earlier ones whole.
  ASSERT_TRUE(writeLabelLayoutFile(notAFolder, sampleLayout(), error)) << error.toStdString();
  // Under a file rather than a folder, and in a folder nobody may create files in.
  for (const QString& path : {notAFolder + QStringLiteral("/altro.eti"), QStringLiteral("/proc/altro.eti")}) {
    EXPECT_FALSE(writeLabelLayoutFile(path, sampleLayout(), error)) << path.toStdString();
    // The last part of the path is cut off, so the message has to name at least the folder.
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path).section('/', 0, -2))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
  }
  QFile file(notAFolder);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), expectedBytes("layout.eti"));
  // Listing the folder also catches a temporary file left beside the saved one.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"fogli.eti"});
}

} // namespace
} // namespace zenfo
