// SCANN2 "Aggiornamento": the previous-version copier's one window. The operator opens the
// previous installation's folder in the folder list and presses "OK"; the copy lands in this
// installation's data directory. Not the main program's directory picker, though it browses
// the same way and carries the same window name.
#pragma once

#include "archives/ui/folder_browser.h"
#include "common/ui/forms/form.h"

namespace zenfo::aggiornamento {

class SCANN2 : public Form {
  Q_OBJECT

 public:
  static constexpr char WindowName[] = "SCANN2";
  // `dataPath`: where the copy lands, with its trailing "/".
  explicit SCANN2(const QString& dataPath);

  QString openFolder() const { return browser_.openFolder(); }

 protected:
  void load() override;

 private:
  void copy();

  QString dataPath_;
  FolderBrowser browser_{*this};
};

} // namespace zenfo::aggiornamento
