/*
 * Sets the locale and the dialog attribute on every call, but loads the translator only until one
 * load has succeeded.
 */
#include "common/ui/italian_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zenfo {

bool installItalianLanguage() {
  static QTranslator* translator = nullptr;
  const QLocale italian(QLocale::Italian, QLocale::Italy);
  QLocale::setDefault(italian);
  // A platform's native dialogs follow the desktop's language and look, not the program's.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  if (translator) return true;
  // The application is the parent, so the translator outlives this call.
  auto* loaded = new QTranslator(QCoreApplication::instance());
  if (!loaded->load(italian, QStringLiteral("qt"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(loaded)) {
    // The static pointer is still null, so a later call tries the load again.
    delete loaded;
    return false;
  }
  translator = loaded;
  return true;
}

} // namespace zenfo
