// The program speaks Italian whatever the system's language: Qt's own dialogs (open, save,
// print, colour, font) take Qt's Italian translation, and the default locale is Italian.
#pragma once

namespace zenfo {

// Loads Qt's Italian translation from Qt's translations folder (Debian: qt6-translations-l10n),
// makes Italian the default locale and has every standard dialog drawn by Qt itself, so that the
// translation reaches all of them alike. Call once the application exists; calling again changes
// nothing. False when the translation could not be loaded (the dialogs then stay in English).
bool installItalianLanguage();

} // namespace zenfo
