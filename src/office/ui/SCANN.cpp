/*
 * Scans a document page by page and writes each page to an image file named from its folder, year,
 * company, kind, number, page total and page. AcquireImage puts a scan into the image area;
 * RegisterImage checks the fields, writes the file, clears the area and moves on to the next page
 * or document, or closes the window. page_ holds the page being captured and is changed through
 * showPage. When ImageCaptureFromEntry is 1, the document's number and kind come from globals set
 * before the window opens.
 */
#include "office/ui/SCANN.h"

#include "common/ui/document_image.h"
#include "common/ui/forms/window_commands.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/message.h"
#include "common/ui/report/spin_button.h"
#include "office/page_images.h"
#include "office/ui/page_image_writer.h"
#include "office/ui/document_image_form.h"
#include "office/ui/image_area.h"
#include "platform/ui/scanner.h"
#include "shell/shell_hooks.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

namespace zenfo {

namespace {

constexpr int ScanDpi = 200;

FormSpec scannSpec() {
  FormSpec spec;
  spec.name = SCANN::WindowName;
  spec.caption = QStringLiteral("Acquisizione immagine");
  spec.width = 11400;
  spec.height = 7800;
  spec.placement = Placement::Centred;
  return spec;
}

// The entries run from 1 to 99, so index 0, chosen in load and after each finished document, means
// a single page.
QStringList pageTotals() {
  QStringList totals;
  for (int i = 1; i <= 99; ++i) totals << QString::number(i);
  return totals;
}

ControlTable scannControls() {
  return {
      ctl::custom<ImageArea>("Lead1", 120, 120, 7440, 7560),
      ctl::label("Label1", QStringLiteral("Twain device"), 7800, 120, 3375, 255),
      ctl::combo("Combo1", 7800, 390, 3375, 315).tabIndex(0),
      ctl::label("Label2", QStringLiteral("Percorso"), 7800, 840, 3375, 255),
      ctl::text("text1", 7800, 1110, 2295, 315).tabIndex(1),
      ctl::button("command11", QStringLiteral("Sfoglia"), 10200, 1080, 975, 375).tabIndex(2),
      ctl::picture("Picture1", 7800, 1560, 3375, 315),
      ctl::option("Option1", QStringLiteral("Acquisto"), 0, 30, 1455, 255).in("Picture1").tabIndex(3),
      ctl::option("Option2", QStringLiteral("Vendita"), 1680, 30, 1455, 255).in("Picture1").tabIndex(4),
      ctl::label("Label3", QStringLiteral("Numero:"), 7800, 2040, 1335, 255),
      ctl::text("text3", 9240, 2010, 1935, 315).digitsOnly().tabIndex(5),
      ctl::label("Label5", QStringLiteral("Numero pagine totali:"), 7800, 2490, 2175, 255),
      ctl::combo("Combo2", 10080, 2460, 1095, 315).items(pageTotals()).tabIndex(6),
      ctl::text("text50", 7800, 2880, 615, 315).hidden().spokenName(QStringLiteral("Pagina acquisita")),
      ctl::text("Text2", 8520, 2880, 615, 315).hidden().spokenName(QStringLiteral("Pagine in tutto")),
      ctl::label("Label4", QStringLiteral("Pagina 1"), 7800, 2940, 3375, 255),
      ctl::button("Command13", QStringLiteral("Acq&uisisce"), 7800, 3480, 1575, 375).tabIndex(7),
      ctl::button("Command12", QStringLiteral("&Registra"), 9600, 3480, 1575, 375).tabIndex(8),
      ctl::button("Command9", QStringLiteral("Ruota"), 7800, 4080, 1575, 375).tabIndex(9),
      ctl::label("Label6", QStringLiteral("Zoom"), 9600, 4080, 735, 255),
      ctl::custom<SpinButton>("CSSpin1", 10440, 4050, 255, 375),
      ctl::label("Label8", QStringLiteral("100"), 10800, 4110, 375, 255),
      ctl::button("Command1", QStringLiteral("&Annulla"), 9600, 7305, 1575, 375).tabIndex(10),
  };
}

} // namespace

SCANN::SCANN() : Form(scannSpec(), scannControls()) {
  control<QLineEdit>("Text2")->setText(QStringLiteral("0"));
  auto* spin = control<SpinButton>("CSSpin1");
  connect(spin, &SpinButton::spinUp, this, [this] { ZoomImage(1); });
  connect(spin, &SpinButton::spinDown, this, [this] { ZoomImage(-1); });
  onClick("Command13", [this] { AcquireImage(); });
  onClick("Command12", [this] { RegisterImage(); });
  onClick("Command9", [this] { RotateImage(); });
  onClick("command11", [this] { ChooseImageFolder(); });
  onClick("Command1", [this] { unload(); });
}

ImageArea* SCANN::area() const { return imageArea(*this); }

void SCANN::load() {
  auto* devices = control<QComboBox>("Combo1");
  devices->addItems(scannerSource().devices());
  if (devices->count() > 0) devices->setCurrentIndex(0);
  control<QComboBox>("Combo2")->setCurrentIndex(0);
  showPage(1);
  setText("text1", liveParameters().ImageFolder);
  setChecked("Option1", true);
  // Comes after the defaults so that it overrides them. A kind of 2 chooses Option2, and any other
  // value chooses Option1.
  if (ImageCaptureFromEntry == 1) {
    setText("text3", QString::number(qint64(ImageDocumentNumber)));
    setChecked(ImageDocumentKind == 2 ? "Option2" : "Option1", true);
  }
}

// Changes the page number in page_ and in both controls together. The file name and the step after
// storing use page_, so setting a control alone would show one page and store another.
void SCANN::showPage(int page) {
  page_ = page;
  setText("text50", QString::number(page));
  setText("Label4", QStringLiteral("Pagina ") + QString::number(page));
}

void SCANN::AcquireImage() {
  const QString device = text("Combo1");
  if (device.isEmpty()) {
    refuseWith(QStringLiteral("Non è stato trovato un device Twain"));
    return;
  }
  QProgressDialog progress(QStringLiteral("Acquisizione in corso..."), QStringLiteral("Annulla"), 0, 100, this);
  // Blocks the form beneath while the scan runs. Since events are processed during it, the
  // operator could otherwise press the form's buttons in the middle of a scan.
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  const ScanResult result = scannerSource().acquire(device, ScanDpi, [&progress](int percent) {
    progress.setValue(percent);
    // Lets a click on the dialog's button arrive while acquire is still running. The value
    // returned is false once it has been pressed, which tells acquire to stop.
    QCoreApplication::processEvents();
    return !progress.wasCanceled();
  });
  progress.reset();
  // A scan that is neither done nor failed, such as a cancelled one, gives no message and leaves
  // the image already in the area.
  if (result.status == ScanResult::Done) area()->setImage(result.image);
  if (result.status == ScanResult::Failed)
    ShowMessage(QStringLiteral("Si è verificato un errore nell'acquisizione dell'immagine"), 48, QString());
  setFocusTo("Command12");
}

void SCANN::RegisterImage() {
  // The checks run from the image to the fields, the folder and the format, and the first that
  // fails ends the method with the image still in the area. They come before the hourglass, so
  // their messages appear with the normal cursor.
  const DocumentFields document = documentFields(*this);
  if (!area()->hasImage()) return refuseWith(QStringLiteral("Non esiste l'immagine da registrare"));
  if (const QString refusal = documentFieldsRefusal(document); !refusal.isEmpty()) return refuseWith(refusal);
  if (!QFileInfo(document.folder).isDir()) return refuseWith(QStringLiteral("Il percorso non esiste"));
  const int format = int(liveParameters().ImageFormat);
  if (imageExtension(format).isEmpty()) return refuseWith(QStringLiteral("Formato immagine non previsto nei parametri"));

  Hourglass busy;
  const int total = text("Combo2").toInt();
  const QString name = pageImageFileName(document.folder, WorkYear, CompanyCode, document.kind, document.number, total,
                                         page_, format);
  if (QFileInfo::exists(name)) {
    // The cursor is put back before the question, since the operator has to answer it. Any answer
    // but yes leaves the file and the scanned image as they were, so another number or folder can
    // be tried.
    busy.restore();
    beep();
    if (ShowMessage(QStringLiteral("Il file già esiste. Registrare lo stesso?"), 292, QString()) != AnswerYes) return;
  }
  // The error text has two meanings. With a false result the page was not written and the image is
  // kept for another attempt. With a true result the page was written and the text is only a
  // warning, so the method goes on to the next step.
  if (QString error; !writePageImage(area()->image(), name, format, error)) {
    busy.restore();
    return refuseWith(QStringLiteral("Si è verificato un errore nella scrittura del file.\n") + error);
  } else if (!error.isEmpty()) {
    busy.restore();
    ShowMessage(error, 48, QString());
  }
  // Done only after a successful write. A second press of Command12 is then refused for want of an
  // image instead of storing the same scan as the next page.
  area()->clear();
  switch (captureStepAfterStore(total, page_, ImageCaptureFromEntry == 1)) {
    case CaptureStep::CloseWindow:
      // Reset before the window closes, so that the next opening does not take up the finished
      // document's number and kind.
      ImageCaptureFromEntry = 0;
      unload();
      break;
    case CaptureStep::NextDocument:
      // The folder and the choice between purchase and sale stay for the next document; only page,
      // number and total start again.
      showPage(1);
      setText("text3", QString());
      control<QComboBox>("Combo2")->setCurrentIndex(0);
      setFocusTo("text3");
      break;
    case CaptureStep::NextPage:
      // The document's fields stay as they are: after page 2 the window shows page 3 and waits for
      // the next scan.
      showPage(page_ + 1);
      setFocusTo("Command13");
      break;
    case CaptureStep::Stay:
      break;
  }
}

void SCANN::RotateImage() { area()->rotate(); }

void SCANN::ZoomImage(int steps) { zoomImageBy(*this, steps); }

void SCANN::ChooseImageFolder() { pickImageFolder(*this); }

} // namespace zenfo
