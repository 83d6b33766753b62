// The folder list "Dir1" and the drive list "Drive1" of a window that lets the operator point at
// a folder: the way down from the drive to the open folder and its sub-folders, the drive list
// following the open folder, and a drive that cannot be read put back without a word. The
// directory picker of the parameters and the previous-version copier both browse through it.
#pragma once

#include "common/ui/forms/control_table.h"
#include "common/ui/forms/form.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace zenfo {

// Where a folder window puts its controls: the heading over the folder list and its width, the
// folder list's top (the buttons' too), the drive list's caption and the drive list's tops, and
// the client height.
struct FolderWindowLayout {
  QString caption;
  QString heading;
  int headingWidth;
  int listTop;
  int driveCaptionTop;
  int driveTop;
  int height;
};

// The form of a folder window, centred, "OK" the default button.
FormSpec folderWindowSpec(const char* name, const FolderWindowLayout& layout);
// The heading, "Dir1", "Unità" and "Drive1" at the left, "OK" (command1) and "&Annulla"
// (Command2) at the right.
ControlTable folderWindowControls(const FolderWindowLayout& layout);

class FolderBrowser {
 public:
  // Connects to the window's "Dir1" and "Drive1"; `form` outlives the browser (it owns it).
  explicit FolderBrowser(Form& form);

  // Lists the drives and opens `folder`.
  void start(const QString& folder);
  // The folder the directory list has open (not the one merely highlighted).
  QString openFolder() const { return folder_; }

 private:
  void open(const QString& folder);
  void showFolders();
  void chooseDrive();
  void selectDriveOf(const QString& folder);

  Form& form_;
  QStringList drives_;
  QString folder_;
  QHash<QString, QString> lastFolderOnDrive_;
  bool selectingDrive_ = false;
};

} // namespace zenfo
