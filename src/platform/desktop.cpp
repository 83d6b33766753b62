#include "platform/desktop.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>

namespace zenfo {

namespace {

DesktopOpener opener;

QString encoded(const QString& text, const QByteArray& keep = {}) {
  return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}

// The desktop starts its opener and returns at once, so a mail link with no mail program behind
// it would fail where nobody sees it: the handler is asked for first.
bool hasMailProgram() {
  QProcess query;
  query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                           QStringLiteral("x-scheme-handler/mailto")});
  if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) {
    query.kill();
    return false;
  }
  return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

bool openUrl(const QUrl& url) {
  if (opener) return opener(url);
  if (url.scheme() == QLatin1String("mailto") && !hasMailProgram()) return false;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return QDesktopServices::openUrl(url);
  // Tools without a GUI application: the desktop's own opener, started without a shell.
  return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

bool openDocument(const QString& path) { return openUrl(QUrl::fromLocalFile(path)); }

QUrl mailtoUrl(const QString& recipient, const std::vector<MailtoField>& fields) {
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  // "," separates several recipients; every other delimiter of the link is escaped.
  url.setPath(encoded(recipient, "@,"), QUrl::StrictMode);
  QStringList query;
  for (const auto& [name, value] : fields) query << encoded(name) + u'=' + encoded(value);
  if (!fields.empty()) url.setQuery(query.join(u'&'), QUrl::StrictMode);
  return url;
}

DesktopOpener setDesktopOpener(DesktopOpener replacement) {
  std::swap(replacement, opener);
  return replacement;
}

} // namespace zenfo
