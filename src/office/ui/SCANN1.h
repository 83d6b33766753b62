// SCANN1 "Immagine": finds the stored pages of a document by its kind and number and shows
// them one at a time, turned and zoomed at will; prints the page as stored; opens any image.
#pragma once

#include "common/ui/forms/form.h"

#include <QImage>

#include <cstdint>

namespace zenfo {

class SCANN1 : public Form {
  Q_OBJECT

 public:
  static constexpr char WindowName[] = "SCANN1";
  SCANN1();

 protected:
  void load() override;

 private:
  void ShowImage();
  void TurnImagePage(int page);
  void OpenImageFile();
  void PrintImagePage();
  bool showFile(const QString& path);
  void confirm();

  int16_t ImagePageCount = 0;
  int16_t ImagePageTurnEnabled = 0;
  QImage printCopy_;  // the page as read from its file
};

} // namespace zenfo
