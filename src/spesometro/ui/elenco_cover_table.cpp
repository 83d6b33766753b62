// The control table of ELENCO's cover, "1) Dati contribuente", and the items of its lists.
#include "spesometro/ui/elenco_tables.h"

namespace zenfo {

namespace {

// Puts a finished control inside the named container, so its position counts from that container's
// corner: "Option10" at 0, 15 lies at the left edge of "Picture2", not of the cover.
ControlSpec on(const char* container, ControlSpec spec) { return spec.in(QString::fromLatin1(container)); }

// Callers pass the top of the field beside the label; the 45 added here brings the caption level
// with the field's text. "Label1" passed 900 stands at 945, next to "text1" at 900. Captions are
// read as UTF-8 because some carry accents, as in "attività"; names are plain ASCII.
ControlSpec label(const char* name, const char* caption, int left, int top, int width) {
  return on("Picture1", ctl::label(QString::fromLatin1(name), QString::fromUtf8(caption), left, top + 45, width, 255));
}

// The length limit must be given for each field, but there is no digits-only filter here: numeric
// fields such as "text2" are therefore spelled out in the table with ctl::text and the same
// height.
ControlSpec text(const char* name, int left, int top, int width, int maxLength, int tab) {
  return on("Picture1", ctl::text(QString::fromLatin1(name), left, top, width, 285).maxLength(maxLength).tabIndex(tab));
}

// Dates share one width and take no length from the caller, unlike the text fields.
ControlSpec date(const char* name, int left, int top, int tab) {
  return on("Picture1", ctl::date(QString::fromLatin1(name), left, top, 1335, 285).tabIndex(tab));
}

// The items are set while the table is built, so the list is already filled when the control is
// made from it.
ControlSpec list(const char* name, int left, int top, int width, const QStringList& items, int tab) {
  return on("Picture1", ctl::combo(QString::fromLatin1(name), left, top, width, 315).items(items).tabIndex(tab));
}

// Shared by the taxpayer's "Combo500" and the declarant's "Combo602", so a change here reaches
// both. It is filled during static initialisation: coverControls must not be called from another
// source file's static initialiser, where this list could still be empty.
const QStringList Sexes = {QStringLiteral("M"), QStringLiteral("F")};

} // namespace

// Position 0 is the taxpayer and position 1 whoever sends the file. Unlike chargeItems there is no
// blank entry to stand for "none".
QStringList commitmentItems() {
  return {QStringLiteral("Comunicazione predisposta dal contribuente"),
          QStringLiteral("Comunicazione predisposta da chi effettua l'invio")};
}

// The first entry is a single space, standing for no charge; it is not an empty string, so a test
// for emptiness needs a trim first. It also makes each position equal the code its text starts
// with: "06 Rappresentante fiscale..." is at position 6. An entry added or removed before the end
// breaks that match for those after it.
QStringList chargeItems() {
  return {QStringLiteral(" "),
          QString::fromUtf8("01 Rappresentante legale, negoziale o di fatto, socio amministratore"),
          QString::fromUtf8("02 Rappresentante di minore, inabilitato o interdetto, ovvero curatore dell’eredità "
                            "giacente"),
          QString::fromUtf8("03 Curatore fallimentare"),
          QString::fromUtf8("04 Commissario liquidatore (liquidazione coatta amministrativa ovvero amministrazione "
                            "straordinaria)"),
          QString::fromUtf8("05 Commissario giudiziale"),
          QString::fromUtf8("06 Rappresentante fiscale di soggetto non residente"),
          QString::fromUtf8("07 Erede"),
          QString::fromUtf8("08 Liquidatore (liquidazione volontaria"),
          QString::fromUtf8("09 Soggetto tenuto a presentare la dichiarazione ai fini IVA per conto del soggetto "
                            "estinto a seguito di operazioni straordinarie o altre trasformazioni sostanziali "
                            "soggettive (cessionario d’azienda, società beneficiaria, incorporante, conferitaria, "
                            "ecc.)"),
          QString::fromUtf8("10 Rappresentante fiscale di soggetto non residente con le limitazioni di cui all’art. "
                            "44, comma 3, del D.L. n. 331/1993"),
          QString::fromUtf8("11 Soggetto esercente l’attività tutoria del minore o interdetto in relazione alla "
                            "funzione istituzionale rivestita"),
          QString::fromUtf8("12 Liquidatore (liquidazione volontaria di ditta individuale - periodo ante messa in "
                            "liquidazione)")};
}

// Tab order comes from the explicit indexes, not from the order of the rows: it runs from 1 to 34
// without gaps, starting at the kind of taxpayer, while the kind of communication and its protocol
// numbers, drawn at the top, come at 19 to 22. A control inserted in the middle means renumbering
// those after it. The two pairs of options sit in separate containers so that choosing in one pair
// does not clear the other. The hidden "text10" is kept out of the tab order.
ControlTable coverControls() {
  // Left and right columns of the taxpayer, and the declarant's three columns.
  constexpr int L = 120, LF = 2400, R = 7200, RF = 9120;
  // D1, D2 and D3 are where the declarant's fields start, D2L and D3L where the labels of the
  // second and third columns do; the first column's labels start at L. Label widths are chosen to
  // end 105 short of the field: 4560 + 1935 = 6495, with the field at 6600. A wider label would
  // run under its field. "Label604" is the exception, moved 720 left to 8160 because its field
  // starts at 9600 instead of D3.
  constexpr int D1 = 1800, D2L = 4560, D2 = 6600, D3L = 8880, D3 = 10200;
  return {
      // The kind of communication, a group of its own.
      on("Picture1", ctl::picture("Picture2", L, 120, 5295, 285)),
      on("Picture2", ctl::option("Option10", QStringLiteral("Comunicazione ordinaria"), 0, 15, 2535, 255).tabIndex(19)),
      on("Picture2",
         ctl::option("Option11", QStringLiteral("Comunicazione sostitutiva"), 2640, 15, 2535, 255).tabIndex(20)),
      label("Label650", "Protocollo comunicazione:", 5520, 120, 2235),
      on("Picture1", ctl::text("Text650", 7800, 120, 2415, 285).maxLength(17).digitsOnly().tabIndex(21)),
      label("Label651", "Protocollo documento:", 10320, 120, 1980),
      on("Picture1", ctl::text("Text651", 12360, 120, 1095, 285).maxLength(6).digitsOnly().tabIndex(22)),

      // The kind of taxpayer, another group.
      on("Picture1", ctl::picture("Picture3", L, 480, 5295, 285)),
      on("Picture3", ctl::option("Option1", QStringLiteral("Persona giuridica"), 0, 15, 2535, 255).tabIndex(1)),
      on("Picture3", ctl::option("Option2", QStringLiteral("Persona fisica"), 2640, 15, 2535, 255).tabIndex(2)),

      label("Label1", "Codice fiscale:", L, 900, 2175),
      text("text1", LF, 900, 2535, 16, 3),
      label("Label2", "Partita IVA:", L, 1260, 2175),
      on("Picture1", ctl::text("text2", LF, 1260, 1815, 285).maxLength(11).digitsOnly().tabIndex(4)),
      label("Label3", "Ragione sociale:", L, 1620, 2175),
      text("text3", LF, 1620, 4575, 60, 5),
      label("Label4", "Codice attività ATECO:", L, 1980, 2175),
      text("text1xx", LF, 1980, 1095, 6, 6),
      label("Label6", "Telefono:", L, 2340, 2175),
      on("Picture1", ctl::text("Text9a", LF, 2340, 1815, 285).maxLength(12).digitsOnly().tabIndex(7)),
      label("Label7", "Email:", L, 2700, 2175),
      text("Text9b", LF, 2700, 4575, 50, 8),

      label("Label500", "Cognome:", R, 900, 1815),
      text("text500", RF, 900, 3615, 24, 9),
      label("Label501", "Nome:", R, 1260, 1815),
      text("text501", RF, 1260, 3015, 20, 10),
      label("Label502", "Data di nascita:", R, 1620, 1815),
      date("text502", RF, 1620, 11),
      label("Label503", "Comune di nascita:", R, 1980, 1815),
      text("text503", RF, 1980, 4575, 40, 12),
      label("Label504", "Prov. di nascita:", R, 2340, 1815),
      text("text504", RF, 2340, 495, 2, 13),
      label("Label505", "Sesso:", 9840, 2340, 615),
      list("Combo500", 10560, 2340, 735, Sexes, 14),

      on("Picture1", ctl::label("Label8",
                                QStringLiteral("IMPEGNO ALLA TRASMISSIONE TELEMATICA (nel caso non si trasmette "
                                               "direttamente)"),
                                L, 3180, 12000, 255)
                         .font(QStringLiteral("MS Sans Serif"), 8.25, true)),
      label("Label9", "Codice fiscale dell'intermediario che presenta la dichiarazione:", L, 3540, 5760),
      text("text7", 6000, 3540, 2535, 16, 15),
      label("Label10", "Numero di iscrizione all'albo del C.A.F.:", L, 3900, 5760),
      on("Picture1", ctl::text("text8", 6000, 3900, 855, 285).maxLength(5).digitsOnly().tabIndex(16)),
      label("Label11", "Impegno a trasmettere in via telematica la comunicazione:", L, 4260, 5760),
      on("Picture1", ctl::combo("combo2", 6000, 4260, 4815, 315).items(commitmentItems()).tabIndex(17)),
      label("Label12", "Data dell'impegno:", 10860, 4260, 1590),
      text("text9", 12480, 4260, 1335, 10, 18),

      on("Picture1", ctl::check("Check1",
                                QStringLiteral("Deve essere selezionato e compilato soltanto nel caso in cui il "
                                               "dichiarante sia un soggetto diverso dal contribuente"),
                                L, 4680, 14400, 255)
                         .tabIndex(23)),
      label("Label601", "Codice fiscale:", L, 5040, 1575),
      text("Text601", D1, 5040, 2535, 16, 24),
      label("Label602", "Data inizio procedura:", D2L, 5040, 1935),
      date("Text602", D2, 5040, 25),
      label("Label604", "Denominazione:", D3L - 720, 5040, 1395),
      text("Text604", 9600, 5040, 4935, 60, 26),
      label("Label601c", "Codice carica:", L, 5400, 1575),
      list("Combo601", D1, 5400, 2535, chargeItems(), 27),
      label("Label603", "Data fine procedura:", D2L, 5400, 1935),
      date("Text603", D2, 5400, 28),
      label("Label605", "Cognome:", L, 5760, 1575),
      text("Text605", D1, 5760, 2535, 24, 29),
      label("Label606", "Nome:", D2L, 5760, 1935),
      text("Text606", D2, 5760, 2055, 20, 30),
      label("Label607", "Data nascita:", D3L, 5760, 1215),
      date("Text607", D3, 5760, 31),
      label("Label608", "Comune nasc.:", L, 6120, 1575),
      text("Text608", D1, 6120, 2535, 40, 32),
      label("Label609", "Prov. di nascita:", D2L, 6120, 1935),
      text("Text609", D2, 6120, 495, 2, 33),
      label("Label602s", "Sesso:", 7320, 6120, 615),
      list("Combo602", 8040, 6120, 735, Sexes, 34),

      on("Picture1", ctl::text("text10", 13800, 6600, 615, 285).hidden().noTabStop()),
  };
}

} // namespace zenfo
