/*
 * Works on any Form whose controls bear the names the image windows share. documentFields reads
 * the entries, documentFieldsRefusal picks the message for missing ones and refuseWith shows it.
 */
#include "office/ui/document_image_form.h"

#include "common/ui/forms/form.h"
#include "common/ui/forms/window_commands.h"
#include "common/globals.h"
#include "common/message.h"
#include "office/ui/image_area.h"

namespace zenfo {

DocumentFields documentFields(const Form& window) {
  // toLongLong gives 0 for text that is empty or no number, which the refusal check takes as
  // missing.
  return {window.text("text1"), window.isChecked("Option2") ? 2 : 1, window.text("text3").toLongLong()};
}

QString documentFieldsRefusal(const DocumentFields& fields) {
  if (fields.folder.isEmpty()) return QStringLiteral("Non è stato indicato il percorso");
  if (fields.number == 0)
    return fields.kind == 2 ? QStringLiteral("Non è stato inserito il numero della fattura")
                            : QStringLiteral("Non è stato inserito il numero del protocollo");
  return QString();
}

void refuseWith(const QString& prompt) {
  beep();
  ShowMessage(prompt, 48, QString());
}

void pickImageFolder(Form& window) {
  openProgramWindow(QStringLiteral("SCANN2"), OpenMode::Modal);
  // The picker is modal, so its choice is already in SelectedFolder here.
  window.setText("text1", SelectedFolder);
}

ImageArea* imageArea(const Form& window) { return window.control<ImageArea>("Lead1"); }

void zoomImageBy(Form& window, int steps) {
  ImageArea* area = imageArea(window);
  // At the upper limit of 500 a further step shows 500, not 510.
  window.setText("Label8", QString::number(area->setZoom(area->zoom() + 10 * steps)));
}

} // namespace zenfo
