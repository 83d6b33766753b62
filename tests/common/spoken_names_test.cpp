// The name a screen reader gives a control, worked out from the captions the table puts around
// it: each case a small table of the kind the windows hold, and the name the control must get.
#include "common/ui/forms/spoken_names.h"

#include <gtest/gtest.h>

namespace zenfo {
namespace {

struct NamingCase {
  const char* what;
  ControlTable table;
  QString control;
  QString expected;
};

QString nameIn(const ControlTable& table, const QString& control) {
  const std::vector<SpokenName> names = spokenNamesOf(table);
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].name == control) return names[i].text;
  ADD_FAILURE() << "no control " << control.toStdString();
  return {};
}

void expectNames(const std::vector<NamingCase>& cases) {
  for (const NamingCase& c : cases) EXPECT_EQ(nameIn(c.table, c.control).toStdString(), c.expected.toStdString()) << c.what;
}

TEST(SpokenNames, AControlIsNamedByTheCaptionTheOperatorSeesBesideIt) {
  expectNames({
      {"the caption left on its row, its colon dropped",
       {ctl::label("Label1", "Data reg.:", 240, 255, 1000, 255), ctl::date("text1", 1320, 240, 1215, 285)},
       "text1", "Data reg."},
      {"the nearer of two captions on the row",
       {ctl::label("Label1", "Cliente:", 240, 735, 1000, 255), ctl::label("Label2", "Codice:", 3000, 735, 800, 255),
        ctl::text("text1", 3900, 720, 1000, 285)},
       "text1", "Codice"},
      {"a caption with a field between is that field's",
       {ctl::label("Label1", "Cliente:", 240, 735, 1000, 255), ctl::text("text1", 1320, 720, 2000, 285),
        ctl::amount("text2", 3400, 720, 1000, 285)},
       "text2", ""},
      {"a check box's caption leads to the field after it",
       {ctl::check("Check4", "Numerazione fogli dal n.:", 240, 3000, 2415, 255),
        ctl::text("text10", 2760, 3000, 855, 285)},
       "text10", "Numerazione fogli dal n."},
      {"the caption right above, when the row has none",
       {ctl::label("Label3", "Descrizione", 240, 240, 3000, 255), ctl::text("text1", 240, 510, 3000, 285)},
       "text1", "Descrizione"},
      {"a caption far above names nothing",
       {ctl::label("Label3", "Descrizione", 240, 240, 3000, 255), ctl::text("text1", 240, 1500, 3000, 285)},
       "text1", ""},
      {"the first line of an entry table: its column's heading and its row",
       {ctl::label("Label9", "Codice iva", 5640, 1200, 855, 255), ctl::text("codiva(0)", 5640, 1500, 855, 285),
        ctl::text("codiva(1)", 5640, 1860, 855, 285), ctl::text("codiva(2)", 5640, 2220, 855, 285)},
       "codiva(0)", "Codice iva, riga 1"},
      {"a later line of an entry table",
       {ctl::label("Label9", "Codice iva", 5640, 1200, 855, 255), ctl::text("codiva(0)", 5640, 1500, 855, 285),
        ctl::text("codiva(1)", 5640, 1860, 855, 285), ctl::text("codiva(2)", 5640, 2220, 855, 285)},
       "codiva(2)", "Codice iva, riga 3"},
      {"a field under a field of another kind takes no heading over both",
       {ctl::label("Label9", "Codice iva", 5640, 1200, 855, 255), ctl::text("codiva", 5640, 1500, 855, 285),
        ctl::amount("xxTot", 5640, 1860, 855, 285)},
       "xxTot", ""},
      {"the title of its frame, its access key dropped",
       {ctl::frame("Frame1", "&Periodo", 120, 120, 3000, 1200), ctl::date("text1", 120, 300, 1215, 285).in("Frame1")},
       "text1", "Periodo"},
      {"the caption of its tab page, through the picture that holds it",
       {ctl::tabs("TabPro1", {"Anagrafica", "Quadro &B"}, 0, 0, 9000, 6000),
        ctl::picture("Picture2", 120, 120, 8000, 5000).onTab("TabPro1", 1),
        ctl::amount("Text804", 240, 240, 1500, 285).in("Picture2")},
       "Text804", "Quadro B"},
      {"a caption in another container names nothing here",
       {ctl::frame("Frame1", QString(), 120, 120, 3000, 1200), ctl::label("Label1", "Anno:", 120, 300, 600, 255),
        ctl::text("text1", 900, 420, 600, 285).in("Frame1")},
       "text1", ""},
      {"an option without a caption: the caption right of it",
       {ctl::option("Option2", " ", 240, 840, 375, 255), ctl::label("Label2", "Categoria:", 720, 720, 1005, 255)},
       "Option2", "Categoria"},
      {"a button speaks its own caption",
       {ctl::label("Label1", "Importo:", 240, 240, 1000, 255), ctl::button("command1", "&Registra", 1320, 240, 1455, 375)},
       "command1", QString()},
      {"a picture button takes no caption of its neighbours",
       {ctl::label("Label1", "Testo:", 240, 240, 1000, 255), ctl::button("XPButton1", QString(), 1320, 240, 375, 375)},
       "XPButton1", QString()},
      {"a check box speaks its own caption",
       {ctl::label("Label1", "Opzioni:", 240, 240, 1000, 255), ctl::check("Check1", "Anteprima", 1320, 240, 1455, 255)},
       "Check1", QString()},
      {"a field no caption is printed for: the name its table gives it",
       {ctl::label("Label1", "Dalla data:", 240, 240, 1000, 255), ctl::date("text1", 1320, 240, 1215, 285),
        ctl::list("List1", 240, 600, 4095, 1920).spokenName("Movimenti")},
       "List1", "Movimenti"},
  });
}

// Two columns side by side, each caption over its field: the caption left of a field on its row
// may be the next column's, or a block's heading, and is then no name of it.
TEST(SpokenNames, AFieldIsNamedByTheCaptionPrintedForItNotByAnotherColumnsOnItsRow) {
  // The customer and supplier card: name and address on the left, codes and contacts on the right.
  const ControlTable card = {
      ctl::label("Label3", "Indirizzo", 240, 1260, 4335, 255), ctl::text("text3", 240, 1500, 4335, 315),
      ctl::label("Label9", "Codice fiscale", 4800, 840, 2895, 255), ctl::text("text9", 4800, 1080, 2895, 315),
      ctl::label("Label13", "Tel.", 4800, 1440, 2895, 255), ctl::text("text13", 4800, 1680, 2895, 315),
      ctl::label("Label14", "Fax", 4800, 2040, 2895, 255), ctl::text("text14", 4800, 2280, 2895, 315),
  };
  // A block of the Certificazione Unica: its heading left, each field under its own caption.
  const ControlTable certificate = {
      ctl::label("Label2(0)", "Dati relativi al sostituto:", 240, 1560, 2640, 255),
      ctl::label("Label2(1)", "Codice fiscale", 3000, 1320, 2280, 255), ctl::text("text1", 3000, 1560, 2280, 285),
      ctl::label("Label2(2)", "Denominazione", 3000, 1920, 2400, 255), ctl::text("text3", 3000, 2160, 5640, 285),
  };
  // A list under a row whose caption leads the field beside it.
  const ControlTable movements = {
      ctl::label("Label1", "Dalla data:", 240, 240, 1000, 255), ctl::date("text1", 1320, 240, 1215, 285),
      ctl::list("List1", 240, 600, 6000, 1920),
  };
  // An entry table with a caption left of each line and a heading over each column.
  const ControlTable months = {
      ctl::label("Label1", "Imponibile", 1320, 240, 1200, 255),
      ctl::label("Label2", "Gennaio:", 240, 510, 1000, 255), ctl::amount("imp(0)", 1320, 510, 1200, 285),
      ctl::label("Label3", "Febbraio:", 240, 870, 1000, 255), ctl::amount("imp(1)", 1320, 870, 1200, 285),
  };
  // Lines of one column under a caption beside the first.
  const ControlTable notes = {
      ctl::label("Label1", "Note", 240, 1170, 1215, 255), ctl::text("text2(1)", 1560, 1140, 6375, 285),
      ctl::text("text2(2)", 1560, 1470, 6375, 285), ctl::text("text2(3)", 1560, 1800, 6375, 285),
  };
  expectNames({
      {"the field's own caption above, not the next column's on its row", card, "text9", "Codice fiscale"},
      {"the first of lines captioned beside it", notes, "text2(1)", "Note, riga 1"},
      {"a later line of them", notes, "text2(3)", "Note, riga 3"},
      {"that caption still heads its own field", card, "text3", "Indirizzo"},
      {"a field with its own caption is no line of the field above it", card, "text13", "Tel."},
      {"the caption over the field, not the block's heading left of it", certificate, "text1", "Codice fiscale"},
      {"the next field of the block", certificate, "text3", "Denominazione"},
      {"a caption leading the field on its row heads nothing under it", movements, "List1", ""},
      {"the caption leading the field", movements, "text1", "Dalla data"},
      {"a line's own caption before its column's heading", months, "imp(0)", "Gennaio"},
      {"a later line", months, "imp(1)", "Febbraio"},
  });
}

// Two fields of a window under like captions are told apart by the block or the page each
// stands in; the lines of one entry table are told apart by their rows.
TEST(SpokenNames, NoTwoControlsOfAWindowShareAName) {
  const ControlTable certificate = {
      ctl::label("Label2(0)", "Dati relativi al sostituto:", 240, 1560, 2640, 255),
      ctl::label("Label2(1)", "Codice fiscale", 3000, 1320, 2280, 255), ctl::text("text1", 3000, 1560, 2280, 285),
      ctl::label("Label2(2)", "Cognome:", 3000, 1920, 2400, 255), ctl::text("text500", 3000, 2160, 3120, 285),
      ctl::label("Label2(3)", "Dati relativi al rappresentante firmatario:", 120, 4200, 2760, 765),
      ctl::label("Label2(4)", "Codice fiscale", 3000, 4200, 2280, 255), ctl::text("Text601", 3000, 4440, 2280, 285),
      ctl::label("Label2(5)", "Cognome", 3000, 4800, 2400, 255), ctl::text("Text605", 3000, 5040, 3120, 285),
  };
  const ControlTable pages = {
      ctl::tabs("TabPro1", {"Anagrafica", "Dati per rit. d'acconto"}, 120, 120, 9000, 4000),
      ctl::label("Label6", "Prov.", 3960, 1920, 615, 255).onTab("TabPro1", 0),
      ctl::text("Text6", 3960, 2160, 615, 315).onTab("TabPro1", 0),
      ctl::label("Label203", "Prov.", 5640, 1140, 615, 255).onTab("TabPro1", 1),
      ctl::text("text203", 5640, 1380, 615, 315).onTab("TabPro1", 1),
      ctl::button("command3", "Elimina &riga", 120, 3000, 1455, 375).onTab("TabPro1", 0),
      ctl::button("command11", "Elimina &riga", 120, 3000, 1455, 375).onTab("TabPro1", 1),
      ctl::button("command1", "&Registra", 3000, 4500, 1455, 375),
  };
  // Boxes side by side for the codes one caption asks for, and a check box leading to a field.
  const ControlTable codes = {
      ctl::label("Label4", "Codici iva da escludere:", 240, 3360, 4000, 255),
      ctl::text("Text4", 240, 3720, 375, 285), ctl::text("Text5", 720, 3720, 375, 285),
      ctl::text("Text6", 1200, 3720, 375, 285),
      ctl::check("Check7", "Pro-rata:", 240, 4200, 1455, 255), ctl::text("text900", 1800, 4200, 615, 285),
  };
  expectNames({
      {"a button of one page", pages, "command3", "Elimina riga, Anagrafica"},
      {"its namesake on another page", pages, "command11", "Elimina riga, Dati per rit. d'acconto"},
      {"a button of its own name keeps its caption", pages, "command1", ""},
      {"the first of a row of code boxes", codes, "Text4", "Codici iva da escludere, casella 1"},
      {"the last of a row of code boxes", codes, "Text6", "Codici iva da escludere, casella 3"},
      {"a field a check box leads to, which speaks its caption with its colon", codes, "text900", "Pro-rata"},
      {"the check box itself", codes, "Check7", ""},
  });
  expectNames({
      {"the first block's fiscal code", certificate, "text1", "Codice fiscale, Dati relativi al sostituto"},
      {"the second block's fiscal code", certificate, "Text601", "Codice fiscale, Dati relativi al rappresentante firmatario"},
      {"the first block's surname", certificate, "text500", "Cognome, Dati relativi al sostituto"},
      {"the second block's surname", certificate, "Text605", "Cognome, Dati relativi al rappresentante firmatario"},
      {"a field of one page", pages, "Text6", "Prov., Anagrafica"},
      {"its namesake on another page", pages, "text203", "Prov., Dati per rit. d'acconto"},
  });
}

// A button of dots opens a choice for what is left of it: it is named by that field's caption, or
// by the caption of the value shown in a box beside it; the table's own name comes first.
TEST(SpokenNames, AButtonOfDotsIsNamedByWhatItChoosesFor) {
  expectNames({
      {"the field left of it",
       {ctl::label("Label37", "Percorso", 120, 195, 975, 255), ctl::text("TEXT700", 1200, 150, 5055, 285),
        ctl::button("Command11", "...", 6360, 135, 375, 315)},
       "Command11", "Scegli percorso"},
      {"a shown value and the caption beside it",
       {ctl::label("Label1", "Colore di sfondo:", 120, 195, 2415, 255),
        ctl::label("Label22", QString(), 2640, 150, 615, 315).bordered(), ctl::button("command8", "...", 3330, 150, 375, 315)},
       "command8", "Scegli colore di sfondo"},
      {"a shown value and the caption above it",
       {ctl::label("Label17", "Nome e percorso", 120, 1260, 1455, 255),
        ctl::label("Label38", QString(), 120, 1515, 5535, 285).bordered(),
        ctl::button("XPButton203", "...", 5760, 1500, 375, 315)},
       "XPButton203", "Scegli nome e percorso"},
      {"a word in capitals keeps them",
       {ctl::label("Label1", "IVA:", 120, 195, 975, 255), ctl::text("text1", 1200, 150, 615, 285),
        ctl::button("command1", "...", 1900, 150, 375, 315)},
       "command1", "Scegli IVA"},
      {"the name the table gives it",
       {ctl::label("Label1", "1", 120, 195, 255, 255), ctl::label("colore1", QString(), 480, 150, 615, 315).bordered(),
        ctl::button("command1", "...", 1140, 150, 375, 315).spokenName("Scegli colore, riga 1")},
       "command1", "Scegli colore, riga 1"},
  });
}

// The label a name was read from is handed back, so that the window makes it the field's buddy;
// a heading over a column of lines is no one line's.
TEST(SpokenNames, TheLabelANameIsReadFromIsHandedBackWithIt) {
  const ControlTable table = {
      ctl::label("Label1", "Conto:", 240, 240, 1000, 255),
      ctl::combo("Combo1", 1320, 240, 3000, 315),
      ctl::check("Check4", "Numerazione fogli dal n.:", 240, 3000, 2415, 255),
      ctl::text("text10", 2760, 3000, 855, 285),
      ctl::label("Label9", "Codice iva", 5640, 1200, 855, 255),
      ctl::text("codiva(0)", 5640, 1500, 855, 285),
      ctl::text("codiva(1)", 5640, 1860, 855, 285),
  };
  const std::vector<SpokenName> names = spokenNamesOf(table);
  const auto captionOf = [&](int row) { return names[std::size_t(row)].caption.toStdString(); };
  EXPECT_EQ(captionOf(1), "Label1");
  EXPECT_EQ(captionOf(3), "");  // a check box is nobody's buddy
  EXPECT_EQ(captionOf(5), "");
}

} // namespace
} // namespace zenfo
