/*
 * Lets the user choose a font's name, size, effects and colour. The choice lives in a static
 * record that outlasts the dialog: loading copies it into the controls, and OK writes it back and
 * marks the use as confirmed. Until then changes stay in the controls and in colour_, so Annulla
 * leaves the record untouched.
 */
#include "shell/ui/CommonDialog1.h"

#include <QColorDialog>
#include <QFontDatabase>
#include <QLabel>

namespace zenfo {

namespace {

// Kept outside the dialog so that it can still be asked for once the dialog has gone.
bool lastConfirmed = false;

FormSpec commonDialog1WindowSpec() {
  FormSpec spec;
  spec.name = QStringLiteral("CommonDialog1");
  spec.caption = QStringLiteral("Carattere");
  spec.width = 4230;
  spec.height = 2760;
  spec.placement = Placement::Centred;
  spec.themed = false;
  return spec;
}

QStringList sizes() {
  QStringList list;
  // These are whole sizes; the combo is editable, so that one such as 8.25 can be typed.
  for (int size : QFontDatabase::standardSizes()) list << QString::number(size);
  return list;
}

ControlTable commonDialog1ControlTable() {
  return {
      ctl::label("Label1", QStringLiteral("Tipo di carattere:"), 120, 120, 2655, 255),
      ctl::combo("Combo1", 120, 360, 2655, 315).items(QFontDatabase::families()).editable().tabIndex(0),
      ctl::label("Label2", QStringLiteral("Dimensione:"), 2895, 120, 1215, 255),
      ctl::combo("Combo2", 2895, 360, 1215, 315).items(sizes()).editable().tabIndex(1),
      ctl::frame("Frame1", QStringLiteral("Effetti"), 120, 840, 2655, 1695),
      ctl::check("Check1", QStringLiteral("Grassetto"), 120, 300, 2295, 255).in("Frame1").tabIndex(2),
      ctl::check("Check2", QStringLiteral("Corsivo"), 120, 630, 2295, 255).in("Frame1").tabIndex(3),
      ctl::check("Check3", QStringLiteral("Barrato"), 120, 960, 2295, 255).in("Frame1").tabIndex(4),
      ctl::check("Check4", QStringLiteral("Sottolineato"), 120, 1290, 2295, 255).in("Frame1").tabIndex(5),
      ctl::label("Label3", QStringLiteral("Colore:"), 2895, 840, 1215, 255),
      ctl::button("Command3", QString(), 2895, 1080, 1215, 315).tabIndex(6),
      ctl::button("command1", QStringLiteral("OK"), 2895, 1680, 1215, 375).tabIndex(7),
      ctl::button("Command2", QStringLiteral("Annulla"), 2895, 2160, 1215, 375).tabIndex(8),
  };
}

// A size of zero or less shows as an empty box.
QString sizeText(double size) { return size > 0 ? QString::number(size) : QString(); }

} // namespace

// Hands out the record itself: what a caller writes into it before the dialog loads is what the
// dialog shows.
FontChoice& CommonDialog1::held() {
  static FontChoice choice{QStringLiteral("MS Sans Serif"), 8.25, false, false, false, false, QColor(Qt::black)};
  return choice;
}

bool CommonDialog1::confirmed() { return lastConfirmed; }

CommonDialog1::CommonDialog1() : Form(commonDialog1WindowSpec(), commonDialog1ControlTable()), fields_(*this) {
  // Name and effects go through the bindings. Size and colour are not bound: load and accept carry
  // them by hand, and a new field needs one way or the other.
  fields_.text("Combo1", &FontChoice::name)
      .check("Check1", &FontChoice::bold)
      .check("Check2", &FontChoice::italic)
      .check("Check3", &FontChoice::strikethrough)
      .check("Check4", &FontChoice::underline);
  onClick("Command3", [this] { chooseColour(); });
  onClick("command1", [this] { accept(); });
  onClick("Command2", [this] { unload(); });
}

void CommonDialog1::load() {
  // Cleared at each loading, so that any ending other than OK reads as not confirmed.
  lastConfirmed = false;
  const FontChoice& choice = held();
  fields_.show(choice);
  setText("Combo2", sizeText(choice.size));
  showColour(choice.colour);
}

void CommonDialog1::chooseColour() {
  const QColor chosen = QColorDialog::getColor(colour_, this, QStringLiteral("Colore"));
  // Cancelling the colour dialog returns an invalid colour, and the present one stays.
  if (chosen.isValid()) showColour(chosen);
}

// Sets the pending colour and its swatch together; the swatch is the captionless button that opens
// the colour dialog.
void CommonDialog1::showColour(const QColor& colour) {
  colour_ = colour;
  QWidget* swatch = control("Command3");
  swatch->setStyleSheet(QStringLiteral("background-color: %1").arg(colour.name()));
}

void CommonDialog1::accept() {
  FontChoice& choice = held();
  // The held record is the starting point, so what is not bound carries over.
  choice = fields_.read(choice);
  choice.name = choice.name.trimmed();
  // A size that is no number keeps the one held.
  bool ok = false;
  // A decimal comma is accepted: "8,25" is read as 8.25. Empty text, "abc" and "0" leave the size
  // as it was.
  const double size = text("Combo2").trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  if (ok && size > 0) choice.size = size;
  choice.colour = colour_;
  // Set before unloading, so that a caller resumed by the dialog's end already finds it true.
  lastConfirmed = true;
  unload();
}

} // namespace zenfo
