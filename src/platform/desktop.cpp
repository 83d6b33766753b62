#include "platform/desktop.h"

#include "platform/seam.h"

#include <QProcess>
#include <QStringList>

namespace zenfo {

namespace {

Seam<DesktopOpener> opener;
Seam<DesktopOpener> launcher;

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
  if (opener) return opener.get()(url);
  if (url.scheme() == QLatin1String("mailto") && !hasMailProgram()) return false;
  if (launcher) return launcher.get()(url);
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
  return opener.set(std::move(replacement));
}

DesktopOpener setDesktopLauncher(DesktopOpener replacement) { return launcher.set(std::move(replacement)); }

} // namespace zenfo
