// The offer to scan the paper document just registered. After an invoice or a credit note is
// written, its entry window sets ImageDocumentKind and ImageDocumentNumber and calls
// OfferDocumentImage; by the parameters the image capture window "SCANN" opens at once, opens
// after a question, or nothing happens. The capture window belongs to the office subsystem and
// is reached through the window registry by its name: while no subsystem has registered it the
// offer still asks what the parameters say, and then opens nothing.
#pragma once

#include "common/records/param_record.h"
#include "platform/enrolment.h"

#include <QString>
#include <cstdint>

namespace zenfo {

// Set by the calling entry window before the call: 1 purchase documents (filed under the
// protocol number), 2 sales documents (filed under the document number).
inline int16_t ImageDocumentKind = 0;
ZENFO_ENROLLED(ImageDocumentKind);
inline double ImageDocumentNumber = 0;
ZENFO_ENROLLED(ImageDocumentNumber);

// 1 while a capture offered for the document just registered is pending, else 0: the capture
// window reads it as it loads (to preset the number and the kind) and sets it back to 0 once it
// has filed the last page; the image viewer takes it up (and clears it) as it opens.
inline int16_t ImageCaptureFromEntry = 0;
ZENFO_ENROLLED(ImageCaptureFromEntry);

inline const QString ImageCaptureWindowName = QStringLiteral("SCANN");

enum class ImageOffer {
  Nothing,
  Capture,   // open the capture window at once
  AskFirst,  // ask "Registrare l'immagine del documento?" and open it on "SI"
};

// What the parameter ImageCaptureParam offers for a document of `documentKind`: 1 and 11
// purchases, 2 and 12 sales, 3 and 13 both, the values above 10 asking first. Any other value,
// and any other kind, offers nothing.
ImageOffer documentImageOffer(const ParamRecord& params, int documentKind);

// The offer for the document in ImageDocumentKind / ImageDocumentNumber under `params` (the
// live parameter record). Returns once the capture window has closed, or at once when nothing
// opens; ImageCaptureFromEntry stays 1 on return only when the capture window closed before
// filing the document's last page.
void OfferDocumentImage(const ParamRecord& params);
// The same under the parameters in use (ParamReadRecord): what the entry windows call.
void OfferDocumentImage();

} // namespace zenfo
