/*
 * Shows the about box, a fixed set of labels with three pictures that act as links. The control
 * table places everything; the constructor then looks the pictures up by name, draws them and ties
 * each to its action. The form holds no state of its own, and OK unloads it.
 */
#include "shell/ui/ABOUT.h"

#include "common/globals.h"
#include "common/maker_mail.h"
#include "common/desktop_links.h"
#include "shell/ui/pictures.h"

#include <QLabel>

namespace zenfo {

namespace {

FormSpec windowSpec() {
  FormSpec spec;
  spec.name = ABOUT::WindowName;
  spec.caption = QStringLiteral("Zenfo 9 Contabilità Redidaduzodi");
  spec.width = 6150;
  spec.height = 7320;
  spec.placement = Placement::Centred;
  // Names a control of the table below; the two must stay the same.
  spec.defaultButton = QStringLiteral("command1");
  return spec;
}

const QString notice = QStringLiteral(
    "Zenfo 9 Contabilità Redidaduzodi è un programma protetto dalle norme sul diritto d'autore: "
    "tutti i diritti sono riservati al produttore.\n\n"
    "Il programma è concesso in uso alle condizioni della licenza che lo accompagna. Ne sono vietate "
    "la riproduzione, la modifica e la distribuzione, anche parziali, senza l'autorizzazione scritta "
    "del produttore.");

// Places and sizes are in twips. The constructor finds "Image1", "Image2", "Image4" and "command1"
// by these names, so a name changed here must change there too. Label1 and Label2 read as one
// phrase over two lines.
ControlTable controlTable() {
  const QString arial = QStringLiteral("Arial");
  return {
      ctl::picture("Image1", 1508, 360, 1035, 675),
      ctl::label("Label1", QStringLiteral("Avvia la"), 2588, 240, 1815, 375).font(arial, 14.25, true),
      ctl::label("Label2", QStringLiteral("GUIDA IN LINEA"), 2588, 600, 3300, 375).font(arial, 14.25, true),
      ctl::picture("Image2", 600, 1560, 870, 615),
      ctl::label("Label3", QStringLiteral("Richiedi Assistenza!"), 420, 2280, 1335, 615)
          .font(arial, 11.25, true)
          .alignment(TextAlignment::Centre),
      ctl::picture("Image4", 4680, 1560, 870, 615),
      ctl::label("Label5", QStringLiteral("Invia Suggerimento!"), 4320, 2280, 1695, 615)
          .font(arial, 11.25, true)
          .alignment(TextAlignment::Centre),
      ctl::label("Label6", notice, 360, 3360, 5430, 2880),
      ctl::label("Label7", QStringLiteral("  Filename: Zenfo9-Redidaduzodi"), 120, 6600, 3375, 255),
      ctl::label("Label8", QStringLiteral("  Versione: 9.0.14"), 120, 6960, 3375, 255),
      ctl::button("command1", QStringLiteral("OK"), 4800, 6840, 1095, 375).tabIndex(0),
  };
}

} // namespace

ABOUT::ABOUT() : Form(windowSpec(), controlTable()) {
  const std::pair<const char*, AboutPicture> pictures[] = {
      {"Image1", AboutPicture::Help}, {"Image2", AboutPicture::Support}, {"Image4", AboutPicture::Suggestion}};
  // Each picture is asked for at the size its label already has, so a new size in the table needs
  // no change here. The hand cursor is the sign that the picture can be clicked.
  for (const auto& [name, picture] : pictures) {
    auto* image = control<QLabel>(QLatin1String(name));
    image->setPixmap(aboutBoxPicture(picture, image->size()));
    image->setAlignment(Qt::AlignCenter);
    image->setCursor(Qt::PointingHandCursor);
  }
  // Only the pictures get a click handler; the captions beside and below them do not.
  onClick("Image1", [] { openHelp(ProgramPath); });
  onClick("Image2", [] { MailSupportRequest(); });
  onClick("Image4", [] { MailSuggestion(); });
  onClick("command1", [this] { unload(); });
}

} // namespace zenfo
