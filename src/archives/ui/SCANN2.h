// SCANN2 "Selezione directory": the folder picker. Its callers show it modally and read
// SelectedFolder once it has closed: the folder open in the directory list after "OK", empty
// after "&Annulla", unchanged when the close box closes it.
#pragma once

#include "archives/ui/folder_browser.h"
#include "common/ui/forms/form.h"

namespace zenfo {

class SCANN2 : public Form {
  Q_OBJECT

 public:
  static constexpr char WindowName[] = "SCANN2";
  SCANN2();

  // The folder the directory list has open (not the one merely highlighted).
  QString openFolder() const { return browser_.openFolder(); }

 protected:
  void load() override;

 private:
  FolderBrowser browser_{*this};
};

} // namespace zenfo
