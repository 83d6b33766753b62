#include "common/maker_mail.h"

#include "support/qt_printers.h"
#include "platform/desktop.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

namespace zenfo {
namespace {

class MakerMail : public ::testing::Test {
protected:
  void SetUp() override {
    // setDesktopOpener gives back the opener it replaces. TearDown must put that one back, because
    // the lambda holds this fixture's address and would outlive it.
    previous_ = setDesktopOpener([this](const QUrl& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override { setDesktopOpener(previous_); }

  std::vector<QUrl> opened;

private:
  DesktopOpener previous_;
};

TEST_F(MakerMail, SuggestionOpensANewMailWithItsSubject) {
  MailSuggestion();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].scheme(), QStringLiteral("mailto"));
  EXPECT_EQ(opened[0].path(), MakerSuggestionAddress);
  const auto items = QUrlQuery(opened[0]).queryItems(QUrl::FullyDecoded);
  ASSERT_EQ(items.size(), 1);
  EXPECT_EQ(items[0].first, QStringLiteral("subject"));
  EXPECT_EQ(items[0].second, QStringLiteral("Invio suggerimento per Zenfo 9 Contabilità Redidaduzodi"));
}

TEST_F(MakerMail, SupportRequestHasItsSubjectAndAnEmptyBody) {
  MailSupportRequest();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].path(), MakerSupportAddress);
  const auto items = QUrlQuery(opened[0]).queryItems(QUrl::FullyDecoded);
  // The size is asserted first, since items[1] below needs two fields.
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0].first, QStringLiteral("subject"));
  EXPECT_EQ(items[0].second, QStringLiteral("Richiesta assistenza per Zenfo 9 Contabilità Redidaduzodi"));
  EXPECT_EQ(items[1].first, QStringLiteral("body"));
  EXPECT_TRUE(items[1].second.isEmpty());
}

} // namespace
} // namespace zenfo
