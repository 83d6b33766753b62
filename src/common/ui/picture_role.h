// What a screen reader is told of a scroll area that shows one picture (a scanned document, a
// page of the print preview): a picture, where a plain scroll area says only "filler".
#pragma once

class QWidget;

namespace zenfo {

// Reports `area` as a picture under its accessible name. Call it as the area is made, before
// anything has asked for its accessible interface.
void reportAsPicture(QWidget& area);

} // namespace zenfo
