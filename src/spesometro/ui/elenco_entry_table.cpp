// The control tables of the entry strips under ELENCO's DF, FN and SE lists.
#include "spesometro/cell_makers.h"
#include "spesometro/ui/elenco_tables.h"

namespace zenfo {

namespace {

const QString ElencoEntryTableTabs = QStringLiteral("TabPro1");
// Zero-based tab numbers for onTab, one less than the tabs 7 to 9 that elenco_tables.h counts.
constexpr int DfTab = 6, FnTab = 7, SeTab = 8;

// Callers pass the top of the field the caption belongs to; the 45 added here lowers the caption
// to line up beside it. The caption is read as UTF-8 because some hold accented letters, such as
// "Città".
ControlSpec elencoEntryTableLabel(int tab, const char* name, const char* caption, int left, int top, int width) {
  return ctl::label(QString::fromLatin1(name), QString::fromUtf8(caption), left, top + 45, width, 255).onTab(ElencoEntryTableTabs, tab);
}

ControlSpec elencoEntryTableText(int tab, const char* name, int left, int top, int width, int maxLength, int order) {
  return ctl::text(QString::fromLatin1(name), left, top, width, 285).maxLength(maxLength).onTab(ElencoEntryTableTabs, tab).tabIndex(order);
}

ControlSpec elencoEntryTableDate(int tab, const char* name, int left, int top, int order) {
  return ctl::date(QString::fromLatin1(name), left, top, 1335, 285).onTab(ElencoEntryTableTabs, tab).tabIndex(order);
}

ControlSpec amount(int tab, const char* name, int left, int top, int order) {
  return ctl::amount(QString::fromLatin1(name), left, top, 1815, 285).integerDigits(11).onTab(ElencoEntryTableTabs, tab).tabIndex(order);
}

ControlSpec rental(int tab, const char* name, int left, int top, int order) {
  return ctl::combo(QString::fromLatin1(name), left, top, 2895, 315).onTab(ElencoEntryTableTabs, tab).tabIndex(order);
}

// The party of an FN or SE row ("Text801" ... "Text810"): the company at the left, the person at
// the right, the person's fields from `personOrder` on in tab order.
void addNonResidentParty(ControlTable& table, int tab, const char* prefix, int personOrder) {
  // The pitch of 330 puts the rows at 3840, 4170, 4500, 4830 and 5160. The left column fills the
  // first four and entryControls carries on below it from the fifth, so a change to Top or Pitch
  // here must be repeated in Top2 and Pitch2 there.
  constexpr int L = 120, LF = 3120, R = 7200, RF = 10320, Top = 3840, Pitch = 330;
  // The number is padded to two digits: prefix "Text8" gives "Text801" for 1 and "Text810" for 10.
  auto field = [prefix](int n) { return QByteArray(prefix) + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')).toLatin1(); };
  auto add = [&](int n, const char* caption, int labelLeft, int labelWidth, int left, int top, int width,
                 int maxLength, int order) {
    const QByteArray name = field(n);
    table.push_back(elencoEntryTableLabel(tab, (QByteArrayLiteral("Label") + name).constData(), caption, labelLeft, top, labelWidth));
    // Field 7 is the date of birth, so it becomes a date control of fixed width; the width 0 and
    // length 10 passed for it go unused.
    table.push_back(n == 7 ? elencoEntryTableDate(tab, name.constData(), left, top, order)
                           : elencoEntryTableText(tab, name.constData(), left, top, width, maxLength, order));
  };
  // The company takes tab positions 0 to 3 on both tabs; the person's six start at personOrder and
  // so end at 9 on FN and 14 on SE.
  add(1, "Ragione sociale:", L, 2895, LF, Top, 3495, 31, 0);
  add(2, "Indirizzo sede legale:", L, 2895, LF, Top + Pitch, 3495, 31, 1);
  add(3, "Città estera sede legale:", L, 2895, LF, Top + 2 * Pitch, 3495, 31, 2);
  add(4, "Codice stato estero:", L, 2895, LF, Top + 3 * Pitch, 495, 3, 3);
  add(5, "Cognome:", R, 3015, RF, Top, 3495, 31, personOrder);
  add(6, "Nome:", R, 3015, RF, Top + Pitch, 3495, 31, personOrder + 1);
  add(7, "Data di nascita:", R, 3015, RF, Top + 2 * Pitch, 0, 10, personOrder + 2);
  add(8, "Comune o stato estero di nascita:", R, 3015, RF, Top + 3 * Pitch, 3495, 31, personOrder + 3);
  add(9, "Prov. di nascita:", R, 3015, RF, Top + 4 * Pitch, 495, 2, personOrder + 4);
  // Shares the fifth row with the province, whose field ends at 10815, so its caption starts
  // further right, at 10920.
  add(10, "Codice stato estero del domicilio:", 10920, 3015, 13980, Top + 4 * Pitch, 600, 3, personOrder + 5);
}

} // namespace

// One table serves three tabs: tab positions restart at 0 on each, running to 4 on DF and to 14 on
// FN and SE. A field added in the middle means renumbering those after it on the same tab.
ControlTable entryControls() {
  // These are the DF strip's own measures, its five rows running from 5040 to 6480; of them, FN
  // and SE below use only L.
  constexpr int L = 120, F = 1800, Top = 5040, Pitch = 360;
  ControlTable table = {
      // DF
      elencoEntryTableLabel(DfTab, "Label700", "Nominativo:", L, Top, 1575),
      elencoEntryTableText(DfTab, "Text700", F, Top, 3495, 30, 0),
      elencoEntryTableLabel(DfTab, "Label701", "(Non Obbligatorio. Non viene inserito nella comunicazione. Ricerca con F5 se "
                               "registrato)",
            5400, Top, 9300),
      elencoEntryTableLabel(DfTab, "Label702", "Codice fiscale:", L, Top + Pitch, 1575),
      elencoEntryTableText(DfTab, "Text702", F, Top + Pitch, 2535, 16, 1),
      elencoEntryTableLabel(DfTab, "Label703", "Data:", L, Top + 2 * Pitch, 1575),
      elencoEntryTableDate(DfTab, "Text703", F, Top + 2 * Pitch, 2),
      elencoEntryTableLabel(DfTab, "Label705", "Importo:", L, Top + 3 * Pitch, 1575),
      elencoEntryTableText(DfTab, "Text705", F, Top + 3 * Pitch, 1815, 13, 3).alignment(TextAlignment::Right),
      elencoEntryTableLabel(DfTab, "Label706", "(importo => 3600 euro)", 3720, Top + 3 * Pitch, 2535),
      elencoEntryTableLabel(DfTab, "Label800x", "Noleggio/Leasing:", L, Top + 4 * Pitch, 1575),
      rental(DfTab, "Combo800x", F, Top + 4 * Pitch, 4),
  };
  addNonResidentParty(table, FnTab, "Text8", 4);
  {
    // 5160 is the fifth row of the party block, right under "Codice stato estero" at 4830, so the
    // left column runs on without a gap.
    constexpr int LF = 3120, Top2 = 3840 + 4 * 330, Pitch2 = 330;
    table.insert(table.end(), {
        elencoEntryTableLabel(FnTab, "Label811", "Data registrazione:", L, Top2, 2895),
        elencoEntryTableDate(FnTab, "Text811", LF, Top2, 10),
        elencoEntryTableLabel(FnTab, "Label812", "Numero:", L, Top2 + Pitch2, 2895),
        elencoEntryTableText(FnTab, "text812", LF, Top2 + Pitch2, 1815, 16, 11),
        elencoEntryTableLabel(FnTab, "Label813", "Imponibile:", L, Top2 + 2 * Pitch2, 2895),
        amount(FnTab, "Text813", LF, Top2 + 2 * Pitch2, 12),
        elencoEntryTableLabel(FnTab, "Label814", "Imposta:", L, Top2 + 3 * Pitch2, 2895),
        amount(FnTab, "Text814", LF, Top2 + 3 * Pitch2, 13),
        elencoEntryTableLabel(FnTab, "Label800", "Noleggio/Leasing:", L, Top2 + 4 * Pitch2, 2895),
        rental(FnTab, "Combo800", LF, Top2 + 4 * Pitch2, 14),
    });
  }
  // SE: the left column down to "Imposta", then the person's data at the right, then the button,
  // as on FN: the row is whole before "Inserisci" is reached.
  addNonResidentParty(table, SeTab, "Text9", 9);
  {
    // The VAT identifier takes the row where FN starts with the registration date, so the other
    // fields sit one row lower; with no rental row, the strip still ends at 6480 as on FN.
    constexpr int LF = 3120, Top2 = 3840 + 4 * 330, Pitch2 = 330;
    table.insert(table.end(), {
        elencoEntryTableLabel(SeTab, "Label920", "Codice identificativo iva:", L, Top2, 2895),
        elencoEntryTableText(SeTab, "Text920", LF, Top2, 2535, 16, 4),
        elencoEntryTableLabel(SeTab, "Label911", "Data registrazione:", L, Top2 + Pitch2, 2895),
        elencoEntryTableDate(SeTab, "Text911", LF, Top2 + Pitch2, 5),
        elencoEntryTableLabel(SeTab, "Label912", "Numero:", L, Top2 + 2 * Pitch2, 2895),
        elencoEntryTableText(SeTab, "Text912", LF, Top2 + 2 * Pitch2, 1815, 16, 6),
        elencoEntryTableLabel(SeTab, "Label913", "Imponibile:", L, Top2 + 3 * Pitch2, 2895),
        amount(SeTab, "Text913", LF, Top2 + 3 * Pitch2, 7),
        elencoEntryTableLabel(SeTab, "Label914", "Imposta:", L, Top2 + 4 * Pitch2, 2895),
        amount(SeTab, "Text914", LF, Top2 + 4 * Pitch2, 8),
    });
  }
  return table;
}

} // namespace zenfo
