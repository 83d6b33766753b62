// Page file names, the capture's page walk and the count of stored pages.
#include "office/page_images.h"

#include <QSet>

#include <gtest/gtest.h>

namespace zenfo::test {
namespace {

// Checks the rules for files of scanned pages through tables of cases: how a page's name is built,
// where the capture goes after storing a page, and how many pages a document already has. No image
// is needed, as the functions work on plain values and a lookup passed in.
TEST(PageImagesTest, NamesFollowYearCompanyKindNumberPageAndFormat) {
  // Numbers are padded to five digits behind a fixed 0: 123 gives 000123, and 123456 gives
  // 0123456. A single page is numbered 0, a total of 0 leaves the page number out, and an unknown
  // format adds no extension.
  const struct {
    const char* folder;
    int kind;
    qint64 number;
    int total, page, format;
    const char* name;
  } cases[] = {
      {"/img", 1, 123, 1, 1, 1, "/img/2016AB-A-000123-0.jpg"},
      {"/img/", 2, 45, 3, 2, 1, "/img/2016AB-V-000045-2.jpg"},
      {"/img", 2, 45, 3, 3, 2, "/img/2016AB-V-000045-3.bmp"},
      {"/img", 1, 7, 3, 1, 3, "/img/2016AB-A-000007-1.tif"},
      {"/img", 1, 12345, 1, 1, 1, "/img/2016AB-A-012345-0.jpg"},
      {"/img", 2, 123456, 2, 1, 1, "/img/2016AB-V-0123456-1.jpg"},
      {"/img", 1, 5, 0, 1, 1, "/img/2016AB-A-000005-.jpg"},
      {"/img", 1, 5, 1, 1, 9, "/img/2016AB-A-000005-0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pageImageFileName(c.folder, "2016", "AB", c.kind, c.number, c.total, c.page, c.format), c.name);
}

TEST(PageImagesTest, TheCaptureMovesOnByTotalAndPage) {
  const struct {
    int total, page;
    bool offered;
    CaptureStep step;
  } cases[] = {
      {1, 1, false, CaptureStep::NextDocument}, {1, 1, true, CaptureStep::CloseWindow},
      {3, 1, false, CaptureStep::NextPage},     {3, 1, true, CaptureStep::NextPage},
      {3, 3, true, CaptureStep::CloseWindow},   {2, 3, false, CaptureStep::Stay},
      {2, 3, true, CaptureStep::Stay},
  };
  for (const auto& c : cases)
    EXPECT_EQ(captureStepAfterStore(c.total, c.page, c.offered), c.step) << c.total << "/" << c.page << " " << c.offered;
}

TEST(PageImagesTest, StoredPagesCountUpToTheFirstMissing) {
  auto pages = [](std::initializer_list<const char*> parts) {
    QSet<QString> files;
    for (const char* part : parts) files << QStringLiteral("s-") + part + ".jpg";
    return storedPageCount("s-", ".jpg", [files](const QString& name) { return files.contains(name); });
  };
  // A page 0 means a single-page document, so the count is 1 whatever follows.
  EXPECT_EQ(pages({"0", "1", "2"}), 1);
  EXPECT_EQ(pages({"1", "2", "4"}), 2);
  EXPECT_EQ(pages({"2", "3"}), 0);
  EXPECT_EQ(pages({}), 0);
  QSet<QString> all;
  for (int i = 1; i <= 120; ++i) all << QStringLiteral("s-%1.jpg").arg(i);
  // The count stops at 99 even with 120 pages present.
  EXPECT_EQ(storedPageCount("s-", ".jpg", [&](const QString& n) { return all.contains(n); }), 99);
}

} // namespace
} // namespace zenfo::test
