/*
 * Shows a folder browser that starts in the process's current directory and leaves the result in
 * the global SelectedFolder: the open folder after "OK", an empty string after "&Annulla".
 */
#include "archives/ui/SCANN2.h"

#include "common/globals.h"

#include <QDir>

namespace zenfo {

namespace {

const FolderWindowLayout Layout{QStringLiteral("Selezione directory"), QStringLiteral("Directory"), 3975, 300, 1890, 2130, 3015};

} // namespace

SCANN2::SCANN2() : Form(folderWindowSpec(WindowName, Layout), folderWindowControls(Layout)) {
  onClick("command1", [this] {
    SelectedFolder = openFolder();
    unload();
  });
  onClick("Command2", [this] {
    SelectedFolder.clear();
    unload();
  });
}

void SCANN2::load() { browser_.start(QDir::currentPath()); }

} // namespace zenfo
