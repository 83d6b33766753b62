#include "common/document_image.h"

#include "common/data_file_images.h"

#include "common/forms/window_commands.h"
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
  openRegisteredWindow(ImageCaptureWindowName, OpenMode::Modal);
  // The capture window clears the flag once it has filed the pages; closed before that, it
  // must not leave the flag set, or the next capture opened from the menu would take this
  // document's number and kind.
  ImageCaptureFromEntry = 0;
}

} // namespace zenfo
