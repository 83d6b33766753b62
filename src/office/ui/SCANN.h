// SCANN "Acquisizione immagine": acquires the pages of a paper invoice from a scanner and
// stores each as one image file named by the document, page after page.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class ImageArea;

class SCANN : public Form {
  Q_OBJECT

 public:
  static constexpr char WindowName[] = "SCANN";
  SCANN();

 protected:
  void load() override;

 private:
  void AcquireImage();
  void RegisterImage();
  void RotateImage();
  void ZoomImage(int steps);
  void ChooseImageFolder();
  void showPage(int page);

  ImageArea* area() const;
  int page_ = 1;
};

} // namespace zenfo
