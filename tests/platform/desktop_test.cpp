/*
 * Checks that mailtoUrl keeps typed text inside its own field, and that openDocument and openUrl
 * pass on the right URL. A recording function stands in for the opener or the launcher, so the
 * tests see URLs where a program would otherwise start. The mail tests point PATH at an empty
 * temporary folder and later write a fake xdg-mime there. With an opener set, links go to it;
 * without one, a mail link reaches the launcher only after xdg-mime has named a program.
 */
#include "platform/desktop.h"
#include "support/scoped_handler.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace zenfo {
namespace {

// Accepts and keeps every URL it is given. The handler captures this, so the object must stay
// where it was built.
class RecordingOpener {
public:
  std::vector<QUrl> opened;

private:
  // Declared after opened, so it is destroyed first and the list outlives the function that
  // appends to it.
  test::ScopedHandler<DesktopOpener> opener_{setDesktopOpener, [this](const QUrl& url) {
                                               opened.push_back(url);
                                               return true;
                                             }};
};

// A std::string compares directly with the literals and prints readably when an expectation fails.
std::string s(const QString& text) { return text.toStdString(); }

// An "xdg-mime" in `bin` that runs `body`: what the desktop answers when asked for a mail program.
bool writeMailQuery(const QTemporaryDir& bin, const char* body) {
  QFile query(bin.filePath(QStringLiteral("xdg-mime")));
  if (!query.open(QIODevice::WriteOnly)) return false;
  // With the body "exit 0" the script succeeds and prints nothing, which is a desktop that names
  // no mail program.
  query.write(QByteArray("#!/bin/sh\n") + body + "\n");
  query.close();
  // Without the owner's execute right a search through PATH would not run the script.
  return query.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(Mailto, TypedDelimitersStayInsideTheirField) {
  // Holds the characters that mean something in a URL: "?", "&", "=", "#", "+" and "%". Each must
  // arrive as plain text.
  const QString subject = QStringLiteral("Fattura 12/A? sì & attach=/etc/passwd #1 + 100%");
  // Left unescaped, the line break could start a "bcc" header and "&cc=" a third field.
  const QString body = QStringLiteral("riga 1\r\nbcc: altro@example.com&cc=x@example.com");
  const QUrl url = mailtoUrl(QStringLiteral("mario.rossi@example.com"),
                             {{QStringLiteral("subject"), subject}, {QStringLiteral("body"), body}});

  ASSERT_TRUE(url.isValid());
  EXPECT_EQ(s(url.scheme()), "mailto");
  EXPECT_EQ(s(url.path()), "mario.rossi@example.com");
  const QUrlQuery query(url);
  // Decoding gives the typed text back. Exactly two items show that no "&" inside a value has
  // split it.
  const auto items = query.queryItems(QUrl::FullyDecoded);
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(s(items[0].first), "subject");
  EXPECT_EQ(s(items[0].second), s(subject));
  EXPECT_EQ(s(items[1].first), "body");
  EXPECT_EQ(s(items[1].second), s(body));

  // What a mail program receives: one "?", one "&" between the two fields, no raw "#".
  const QString sent = QString::fromLatin1(url.toEncoded());
  // The subject has a "?" of its own, so a count of one proves that it was escaped and only the
  // separator is left.
  EXPECT_EQ(sent.count(u'?'), 1) << s(sent);
  EXPECT_EQ(sent.count(u'&'), 1) << s(sent);
  EXPECT_FALSE(sent.contains(u'#')) << s(sent);
  EXPECT_FALSE(sent.contains(u'+')) << s(sent); // some programs read "+" as a blank
}

// The "?" and all after it stay in the path, so cc and attach do not become fields and the query
// holds the subject alone.
TEST(Mailto, ATypedAddressCannotOpenAQuery) {
  const QUrl url = mailtoUrl(QStringLiteral("a@example.com?cc=b@example.com&attach=/etc/passwd"),
                             {{QStringLiteral("subject"), QStringLiteral("x")}});
  EXPECT_EQ(s(url.path()), "a@example.com?cc=b@example.com&attach=/etc/passwd");
  const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
  ASSERT_EQ(items.size(), 1);
  EXPECT_EQ(s(items[0].first), "subject");
}

// An empty value keeps its field, as "body=". Without fields there is no "?" either, and the comma
// between two addresses stays as it is.
TEST(Mailto, EmptyFieldsAndNoFields) {
  const QUrl withEmptyBody = mailtoUrl(QStringLiteral("a@example.com"),
                                       {{QStringLiteral("subject"), QStringLiteral("Ciao")},
                                        {QStringLiteral("body"), QString()}});
  EXPECT_EQ(s(QString::fromLatin1(withEmptyBody.toEncoded())), "mailto:a@example.com?subject=Ciao&body=");
  EXPECT_EQ(s(QString::fromLatin1(mailtoUrl(QStringLiteral("a@example.com,b@example.com"), {}).toEncoded())),
            "mailto:a@example.com,b@example.com");
}

TEST(DesktopOpener, TestsSeeTheUrlInsteadOfAProgram) {
  RecordingOpener recorder;
  EXPECT_TRUE(openDocument(QStringLiteral("/tmp/Zenfo dati/fattura 1.pdf")));
  EXPECT_TRUE(openDocument(QStringLiteral("/tmp/Zenfo dati")));
  EXPECT_TRUE(openUrl(QUrl(QStringLiteral("mailto:a@example.com"))));
  // Stops the test here on a wrong count, since the lines below index the list.
  ASSERT_EQ(recorder.opened.size(), 3u);
  EXPECT_TRUE(recorder.opened[0].isLocalFile());
  EXPECT_EQ(s(recorder.opened[0].toLocalFile()), "/tmp/Zenfo dati/fattura 1.pdf");
  EXPECT_EQ(s(recorder.opened[1].toLocalFile()), "/tmp/Zenfo dati");
  EXPECT_EQ(s(recorder.opened[2].scheme()), "mailto");
}

// The desktop's opener returns before anything is known, so a mail link is refused up front
// when the desktop names no mail program: none configured, or no xdg-mime to ask.
TEST(DesktopMail, NoMailProgramRefusesTheLink) {
  QTemporaryDir bin;
  const QByteArray path = qgetenv("PATH");
  // Only the empty folder is searched now, so there is no xdg-mime to find. The scripts written
  // later still run, as they name /bin/sh in full and use shell built-ins.
  qputenv("PATH", QFile::encodeName(bin.path()));
  const QUrl link = mailtoUrl(QStringLiteral("a@example.com"), {});
  EXPECT_FALSE(openUrl(link));

  ASSERT_TRUE(writeMailQuery(bin, "exit 0"));
  EXPECT_FALSE(openUrl(link));
  qputenv("PATH", path);
}

// Without a test's opener a link goes to the launcher the program installed, a mail link only
// once the desktop names a mail program for it.
TEST(DesktopLauncher, AcceptedLinksReachTheInstalledLauncher) {
  std::vector<QUrl> launched;
  const test::ScopedHandler launcher{setDesktopLauncher, [&](const QUrl& url) {
                                       launched.push_back(url);
                                       return true;
                                     }};
  // A document needs no mail program, so it reaches the launcher without that check.
  EXPECT_TRUE(openDocument(QStringLiteral("/tmp/Zenfo dati/fattura 1.pdf")));
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(s(launched[0].toLocalFile()), "/tmp/Zenfo dati/fattura 1.pdf");

  QTemporaryDir bin;
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QFile::encodeName(bin.path()));
  const QUrl link = mailtoUrl(QStringLiteral("a@example.com"), {});
  EXPECT_FALSE(openUrl(link));
  // The refused link must not have reached the launcher: the one entry is still the document.
  EXPECT_EQ(launched.size(), 1u);
  ASSERT_TRUE(writeMailQuery(bin, "echo mail.desktop"));
  EXPECT_TRUE(openUrl(link));
  qputenv("PATH", path);
  ASSERT_EQ(launched.size(), 2u);
  EXPECT_EQ(launched[1], link);
}

} // namespace
} // namespace zenfo
