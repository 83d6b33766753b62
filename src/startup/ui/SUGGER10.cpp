/*
 * Supplies the text, layout and flag file name of one information box. The constructor hands the
 * control table to InfoBox, and load() fills the text field with the notice. The tick, the closing
 * and the flag file are handled by the base class.
 */
#include "startup/ui/SUGGER10.h"

namespace zenfo {

namespace {

// InfoBox finds the field by the name "Text1", so it must keep that name. The button at 3428 is
// 1335 wide, which puts its middle at about 4095, half of the window's 8190.
ControlTable sugger10ControlTable() {
  return {
      ctl::richText("Text1", 240, 240, 7695, 3735).readOnly().tabIndex(2),
      infoBoxOkButton(3428, 4320),
      infoBoxCheck(240, 4320),
  };
}

} // namespace

QString SUGGER10::notice() {
  static const QStringList lines{
      QStringLiteral("REGISTRO IVA VENDITA SEZIONALE SEPARATO"),
      QString(),
      QStringLiteral("E' stata inserito un registro iva sezionale separato. Questa possibilità"),
      QStringLiteral("risulterà utile per registrare separatamente le fatture elettroniche della"),
      QStringLiteral("della pubblica amministrazione."),
      QStringLiteral("Nella funzione di registrazione delle fatture di vendita si deve selezionare"),
      QStringLiteral("l'apposita opzione \"Registra in registro sezionale separato\"."),
      QStringLiteral("Nella stampa del registro iva vendite si deve selezionare l'apposita opzione"),
      QStringLiteral("\"Registra in registro sezionale separato\"."),
      QStringLiteral("In alcune visualizzazioni/stampe le fatture registrate nel registro sezionale"),
      QStringLiteral("separato saranno identificate con la numerazione preceduta dal numero 2 (p.e."),
      QStringLiteral("la fattura n. 15 del sezionale separato sarà indicata: 20015)."),
  };
  // join() puts the separator only between lines, so the last line gets its own here.
  return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

SUGGER10::SUGGER10()
    : InfoBox(infoBoxSpec(QStringLiteral("SUGGER10"), QStringLiteral("Informazioni upgrade"), 8190, 4965),
              sugger10ControlTable(), FlagFile) {}

void SUGGER10::load() { showNotice(notice()); }

} // namespace zenfo
