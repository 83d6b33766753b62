#include "common/ui/document_image.h"

#include "common/data_file_images.h"

#include "common/ui/forms/window_commands.h"
#include "common/message.h"

namespace zenfo {

ImageOffer documentImageOffer(const ParamRecord& params, int documentKind) {
  // The parameter holds whole numbers in a double; only the exact values offer anything.
  if (documentKind != 1 && documentKind != 2) return ImageOffer::Nothing;
  const double param = params.ImageCaptureParam;
  const double own = documentKind;  // 1 purchases, 2 sales: the parameter's own values
  if (param == own || param == 3) return ImageOffer::Capture;
  if (param == own + 10 || param == 13) return ImageOffer::AskFirst;
  return ImageOffer::Nothing;
}

void OfferDocumentImage() { OfferDocumentImage(ParamReadRecord); }

void OfferDocumentImage(const ParamRecord& params) {
  ImageCaptureFromEntry = 0;
  const ImageOffer offer = documentImageOffer(params, ImageDocumentKind);
  if (offer == ImageOffer::Nothing) return;
  ImageCaptureFromEntry = 1;
  if (offer == ImageOffer::AskFirst &&
      ShowMessage(QStringLiteral("Registrare l'immagine del documento?"), 36, QString()) != AnswerYes) {
    ImageCaptureFromEntry = 0;
    return;
  }
  // The capture window clears the flag once it has filed the last page. Closed before that,
  // the flag stays: the next capture from the menu, or the viewer, takes this document up
  // again, until the next offer. Nothing opened, nothing is pending.
  if (!openRegisteredWindow(ImageCaptureWindowName, OpenMode::Modal)) ImageCaptureFromEntry = 0;
}

} // namespace zenfo
