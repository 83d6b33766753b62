#include "platform/desktop.h"

#include "platform/seam.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>

namespace zenfo {

namespace {

Seam<DesktopOpener> opener;

QString encoded(const QString& text, const QByteArray& keep = {}) {
  return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}

} // namespace

bool openUrl(const QUrl& url) {
  if (opener) return opener.get()(url);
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
  return opener.set(std::move(replacement));
}

} // namespace zenfo
