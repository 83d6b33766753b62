// Hands documents, folders and mail links to the programs the desktop associates with them
// (the file manager, a viewer, the mail program). Nothing waits for them: callers learn whether
// the hand-over was accepted, and a "mailto:" link is refused when the desktop names no mail
// program for it (xdg-mime), so that the caller can say so.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <utility>
#include <vector>

namespace zenfo {

[[nodiscard]] bool openDocument(const QString& path); // a file or a folder
[[nodiscard]] bool openUrl(const QUrl& url);

// A "mailto:" link. Every part is percent-encoded, so a typed "?", "&", "=" or "#" stays
// inside its own field and cannot add recipients, headers or attachments. Fields keep their
// order; an empty value is still written ("body=").
using MailtoField = std::pair<QString, QString>; // header name, value
QUrl mailtoUrl(const QString& recipient, const std::vector<MailtoField>& fields);

// Tests install an opener that records the URL instead of starting a program. Returns the
// previous one; an empty opener goes back to the desktop.
using DesktopOpener = std::function<bool(const QUrl& url)>;
DesktopOpener setDesktopOpener(DesktopOpener opener);

// How an accepted link reaches the desktop: the program installs its GUI's desktop services at
// start-up; without them (tools, tests without a display) the desktop's own "xdg-open" starts,
// without a shell. Returns the previous one.
DesktopOpener setDesktopLauncher(DesktopOpener launcher);

} // namespace zenfo
