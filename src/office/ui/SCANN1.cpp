/*
 * Finds the stored page images of one document and shows them one at a time. The folder, kind and
 * number fields, together with the work year and company code, give a file stem; a page number and
 * the extension for the configured format complete the path. confirm checks the fields, ShowImage
 * counts the pages and sets up the page spinner, and from then on a spinner change goes through
 * TurnImagePage. Pictures reach the area through showFile, which also keeps the unturned copy that
 * PrintImagePage uses.
 */
#include "office/ui/SCANN1.h"

#include "common/ui/document_image.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/ui/report/report_printer.h"
#include "common/ui/report/spin_button.h"
#include "office/page_images.h"
#include "office/ui/document_image_form.h"
#include "office/ui/image_area.h"
#include "common/ui/open_file_dialog.h"
#include "shell/shell_hooks.h"

#include <QFileInfo>
#include <QMdiSubWindow>

namespace zenfo {

namespace {

FormSpec scann1Spec() {
  FormSpec spec;
  spec.name = SCANN1::WindowName;
  spec.caption = QStringLiteral("Immagine");
  spec.width = 11400;
  spec.height = 7800;
  spec.placement = Placement::AsDesigned;
  return spec;
}

ControlTable scann1Controls() {
  return {
      ctl::custom<ImageArea>("Lead1", 120, 120, 7440, 7560),
      ctl::label("Label2", QStringLiteral("Percorso"), 7800, 120, 3375, 255),
      ctl::text("text1", 7800, 390, 2295, 315).tabIndex(0),
      ctl::button("command11", QStringLiteral("Sfoglia"), 10200, 360, 975, 375).tabIndex(1),
      ctl::picture("Picture1", 7800, 840, 3375, 315),
      ctl::option("Option1", QStringLiteral("Acquisto"), 0, 30, 1455, 255).in("Picture1").tabIndex(2),
      ctl::option("Option2", QStringLiteral("Vendita"), 1680, 30, 1455, 255).in("Picture1").tabIndex(3),
      ctl::label("Label3", QStringLiteral("Numero:"), 7800, 1320, 1335, 255),
      ctl::text("text3", 9240, 1290, 1935, 315).digitsOnly().tabIndex(4),
      ctl::text("Text2", 7800, 1680, 615, 315).hidden().spokenName(QStringLiteral("Numero pagine totali")),
      ctl::button("Command2", QStringLiteral("OK"), 7800, 1800, 1575, 375).tabIndex(5),
      ctl::label("Label4", QStringLiteral("Pagina"), 7800, 2400, 975, 255),
      ctl::custom<SpinButton>("Spin2", 8880, 2370, 255, 375),
      ctl::label("Label1", QStringLiteral("1/1"), 9240, 2430, 975, 255),
      ctl::button("Command9", QStringLiteral("Ruota"), 7800, 3000, 1575, 375).tabIndex(6),
      ctl::label("Label6", QStringLiteral("Zoom"), 9600, 3000, 735, 255),
      ctl::custom<SpinButton>("CSSpin1", 10440, 2970, 255, 375),
      ctl::label("Label8", QStringLiteral("100"), 10800, 3030, 375, 255),
      ctl::button("Command4", QStringLiteral("S&tampa"), 7800, 3600, 1575, 375).tabIndex(7),
      ctl::button("Command3", QStringLiteral("Ap&ri"), 9600, 3600, 1575, 375).tabIndex(8),
      ctl::button("Command1", QStringLiteral("&Annulla"), 9600, 7305, 1575, 375).tabIndex(9),
  };
}

int imageFormat() { return int(liveParameters().ImageFormat); }

} // namespace

SCANN1::SCANN1() : Form(scann1Spec(), scann1Controls()) {
  control<QLineEdit>("Text2")->setText(QStringLiteral("0"));
  auto* pages = control<SpinButton>("Spin2");
  // One page until ShowImage finds a document, in step with the "1/1" label. The range is set
  // before the signal is connected, so it cannot start a page turn.
  pages->setRange(1, 1);
  connect(pages, &SpinButton::valueChanged, this, [this](int page) { TurnImagePage(page); });
  auto* zoom = control<SpinButton>("CSSpin1");
  // Only the direction counts here: the zoom itself is kept by the image area, which holds it
  // within its limits.
  connect(zoom, &SpinButton::spinUp, this, [this] { zoomImageBy(*this, 1); });
  connect(zoom, &SpinButton::spinDown, this, [this] { zoomImageBy(*this, -1); });
  onClick("Command2", [this] { confirm(); });
  onClick("Command9", [this] { imageArea(*this)->rotate(); });
  onClick("command11", [this] { pickImageFolder(*this); });
  onClick("Command4", [this] { PrintImagePage(); });
  onClick("Command3", [this] { OpenImageFile(); });
  onClick("Command1", [this] { unload(); });
}

void SCANN1::load() {
  // At the top-left corner of the main window's area.
  QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
  // In an MDI area the subwindow carries the position; moving the form would only shift it inside
  // its frame.
  frame->move(0, 0);
  setText("text1", liveParameters().ImageFolder);
  setChecked("Option1", true);
  // A flag of 1 means the globals name a document to show at once. It is cleared before the
  // search, so the same request is not served again when the window is next opened.
  if (ImageCaptureFromEntry == 1) {
    ImageCaptureFromEntry = 0;
    setChecked(ImageDocumentKind == 2 ? "Option2" : "Option1", true);
    // The cast gives plain digits, which documentFields can read back with toLongLong.
    setText("text3", QString::number(qint64(ImageDocumentNumber)));
    ShowImage();
  }
}

void SCANN1::confirm() {
  if (const QString refusal = documentFieldsRefusal(documentFields(*this)); !refusal.isEmpty()) return refuseWith(refusal);
  ShowImage();
}

void SCANN1::ShowImage() {
  // An unknown format stops here, before the picture on show is cleared.
  const QString extension = imageExtension(imageFormat());
  if (extension.isEmpty()) return refuseWith(QStringLiteral("Formato immagine non previsto nei parametri"));
  Hourglass busy;
  imageArea(*this)->clear();
  const DocumentFields document = documentFields(*this);
  const QString stem = pageImageStem(document.folder, WorkYear, CompanyCode, document.kind, document.number);
  const int count = storedPageCount(stem, extension, [](const QString& name) { return QFileInfo::exists(name); });
  if (count == 0) {
    busy.restore();
    return refuseWith(QStringLiteral("Il file non risulta registrato. Verificare il percorso."));
  }
  ImagePageCount = int16_t(count);
  // Setting the range and value can emit valueChanged, and TurnImagePage would then read a file
  // for a page nobody asked for. With the flag at 0 it returns at once; the first page is loaded
  // below instead.
  ImagePageTurnEnabled = 0;
  auto* pages = control<SpinButton>("Spin2");
  pages->setRange(1, count);
  pages->setValue(1);
  setText("Label1", QStringLiteral("1/") + QString::number(count));
  ImagePageTurnEnabled = 1;
  // The first page may be numbered 0 or 1, and 0 wins: with both on disk, the file ending in 0 is
  // shown.
  const QString first = stem + (QFileInfo::exists(stem + QLatin1Char('0') + extension) ? QStringLiteral("0") : QStringLiteral("1"));
  if (!showFile(first + extension)) {
    busy.restore();
    refuseWith(QStringLiteral("Impossibile leggere il file"));
  }
}

void SCANN1::TurnImagePage(int page) {
  if (ImagePageTurnEnabled == 0) return;
  const QString extension = imageExtension(imageFormat());
  if (extension.isEmpty()) return refuseWith(QStringLiteral("Formato immagine non previsto nei parametri"));
  Hourglass busy;
  const DocumentFields document = documentFields(*this);
  const QString stem = pageImageStem(document.folder, WorkYear, CompanyCode, document.kind, document.number);
  setText("Label1", QString::number(page) + QLatin1Char('/') + QString::number(control<SpinButton>("Spin2")->maximum()));
  if (!showFile(stem + QString::number(page) + extension)) {
    busy.restore();
    refuseWith(QStringLiteral("Impossibile leggere il file"));
  }
}

// The area and the print copy change together or not at all. A missing or undecodable file gives a
// null QImage, and both then keep what they had.
bool SCANN1::showFile(const QString& path) {
  const QImage page(path);
  if (page.isNull()) return false;
  imageArea(*this)->setImage(page);
  printCopy_ = page;
  return true;
}

void SCANN1::OpenImageFile() {
  const QString extension = imageExtension(imageFormat());
  // With ".jpg" as the extension the filter reads "*.jpg (*.jpg);;*.* (*)", as arg fills both
  // places; with no known extension it is empty.
  const QString filter = extension.isEmpty() ? QString()
                                             : QStringLiteral("*%1 (*%1);;*.* (*)").arg(extension);
  const QString path = askOpenFile(QString(), filter, this);
  if (path.isEmpty()) return;
  Hourglass busy;
  showFile(path);
}

// The page as stored, neither turned nor zoomed, at 50 twips from the corner at its own size.
void SCANN1::PrintImagePage() {
  // clear empties the area but leaves printCopy_, so the area is asked too: after a search that
  // found nothing, the page shown earlier is not printed.
  if (!imageArea(*this)->hasImage() || printCopy_.isNull()) return;
  ReportPrinter printer;
  printer.StartReport(false);
  printer.drawPicture(printCopy_, QStringLiteral("50"), QStringLiteral("50"), QStringLiteral("100%"),
                      QStringLiteral("100%"));
  printer.EndReport();
}

} // namespace zenfo
