// The folder list "Dir1" and the drive list "Drive1" of a window that lets the operator point at
// a folder: the way down from the drive to the open folder and its sub-folders, the drive list
// following the open folder, and a drive that cannot be read put back without a word. The
// directory picker of the parameters and the previous-version copier both browse through it.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace zenfo {

class Form;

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
