// SCANN2 "Selezione directory": the folder picker. Its callers show it modally and read
// SelectedFolder once it has closed: the folder open in the directory list after "OK", empty
// after "&Annulla", unchanged when the close box closes it.
#pragma once

#include "common/forms/form.h"

#include <QHash>
#include <QStringList>

namespace zenfo {

class SCANN2 : public Form {
  Q_OBJECT

 public:
  static constexpr char WindowName[] = "SCANN2";
  SCANN2();

  // The folder the directory list has open (not the one merely highlighted).
  QString openFolder() const { return folder_; }

 protected:
  void load() override;

 private:
  void open(const QString& folder);
  void showFolders();
  void chooseDrive();
  void selectDriveOf(const QString& folder);

  QStringList drives_;
  QString folder_;
  QHash<QString, QString> lastFolderOnDrive_;
  bool selectingDrive_ = false;
};

} // namespace zenfo
