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
  QString windowCaption;
  QString expected;
};

QString nameIn(const NamingCase& c) {
  for (const ControlSpec& spec : c.table)
    if (spec.name == c.control) return spokenNameOf(spec, c.table, c.windowCaption).text;
  ADD_FAILURE() << "no control " << c.control.toStdString();
  return {};
}

TEST(SpokenNames, AControlIsNamedByTheCaptionTheOperatorSeesBesideIt) {
  const QString window = QStringLiteral("Stampa registro");
  const std::vector<NamingCase> cases = {
      {"the caption left on its row, its colon dropped",
       {ctl::label("Label1", "Data reg.:", 240, 255, 1000, 255), ctl::date("text1", 1320, 240, 1215, 285)},
       "text1", window, "Data reg."},
      {"the nearer of two captions on the row",
       {ctl::label("Label1", "Cliente:", 240, 735, 1000, 255), ctl::label("Label2", "Codice:", 3000, 735, 800, 255),
        ctl::text("text1", 3900, 720, 1000, 285)},
       "text1", window, "Codice"},
      {"a caption with a field between is that field's",
       {ctl::label("Label1", "Cliente:", 240, 735, 1000, 255), ctl::text("text1", 1320, 720, 2000, 285),
        ctl::amount("text2", 3400, 720, 1000, 285)},
       "text2", window, "Stampa registro"},
      {"a check box's caption leads to the field after it",
       {ctl::check("Check4", "Numerazione fogli dal n.:", 240, 3000, 2415, 255),
        ctl::text("text10", 2760, 3000, 855, 285)},
       "text10", window, "Numerazione fogli dal n."},
      {"the caption right above, when the row has none",
       {ctl::label("Label3", "Descrizione", 240, 240, 3000, 255), ctl::text("text1", 240, 510, 3000, 285)},
       "text1", window, "Descrizione"},
      {"a caption far above names nothing",
       {ctl::label("Label3", "Descrizione", 240, 240, 3000, 255), ctl::text("text1", 240, 1500, 3000, 285)},
       "text1", window, "Stampa registro"},
      {"the first line of an entry table: its column's heading and its row",
       {ctl::label("Label9", "Codice iva", 5640, 1200, 855, 255), ctl::text("codiva(0)", 5640, 1500, 855, 285),
        ctl::text("codiva(1)", 5640, 1860, 855, 285), ctl::text("codiva(2)", 5640, 2220, 855, 285)},
       "codiva(0)", window, "Codice iva, riga 1"},
      {"a later line of an entry table",
       {ctl::label("Label9", "Codice iva", 5640, 1200, 855, 255), ctl::text("codiva(0)", 5640, 1500, 855, 285),
        ctl::text("codiva(1)", 5640, 1860, 855, 285), ctl::text("codiva(2)", 5640, 2220, 855, 285)},
       "codiva(2)", window, "Codice iva, riga 3"},
      {"a field under a field of another kind takes no heading over both",
       {ctl::label("Label9", "Codice iva", 5640, 1200, 855, 255), ctl::text("codiva", 5640, 1500, 855, 285),
        ctl::amount("xxTot", 5640, 1860, 855, 285)},
       "xxTot", window, "Stampa registro"},
      {"the title of its frame, its access key dropped",
       {ctl::frame("Frame1", "&Periodo", 120, 120, 3000, 1200), ctl::date("text1", 120, 300, 1215, 285).in("Frame1")},
       "text1", window, "Periodo"},
      {"the caption of its tab page, through the picture that holds it",
       {ctl::tabs("TabPro1", {"Anagrafica", "Quadro &B"}, 0, 0, 9000, 6000),
        ctl::picture("Picture2", 120, 120, 8000, 5000).onTab("TabPro1", 1),
        ctl::amount("Text804", 240, 240, 1500, 285).in("Picture2")},
       "Text804", window, "Quadro B"},
      {"a caption in another container names nothing here",
       {ctl::frame("Frame1", QString(), 120, 120, 3000, 1200), ctl::label("Label1", "Anno:", 120, 300, 600, 255),
        ctl::text("text1", 900, 420, 600, 285).in("Frame1")},
       "text1", window, "Stampa registro"},
      {"an option without a caption: the caption right of it",
       {ctl::option("Option2", " ", 240, 840, 375, 255), ctl::label("Label2", "Categoria:", 720, 720, 1005, 255)},
       "Option2", window, "Categoria"},
      {"a button speaks its own caption",
       {ctl::label("Label1", "Importo:", 240, 240, 1000, 255), ctl::button("command1", "&Registra", 1320, 240, 1455, 375)},
       "command1", window, QString()},
      {"a picture button takes no caption of its neighbours",
       {ctl::label("Label1", "Testo:", 240, 240, 1000, 255), ctl::button("XPButton1", QString(), 1320, 240, 375, 375)},
       "XPButton1", window, QString()},
      {"a check box speaks its own caption",
       {ctl::label("Label1", "Opzioni:", 240, 240, 1000, 255), ctl::check("Check1", "Anteprima", 1320, 240, 1455, 255)},
       "Check1", window, QString()},
      {"a window without a title: nothing to say",
       {ctl::list("List1", 120, 120, 4095, 1920)}, "List1", QString(), QString()},
  };
  for (const NamingCase& c : cases) EXPECT_EQ(nameIn(c).toStdString(), c.expected.toStdString()) << c.what;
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
  const auto captionOf = [&](int row) { return spokenNameOf(table[std::size_t(row)], table, QString()).caption.toStdString(); };
  EXPECT_EQ(captionOf(1), "Label1");
  EXPECT_EQ(captionOf(3), "");  // a check box is nobody's buddy
  EXPECT_EQ(captionOf(5), "");
}

} // namespace
} // namespace zenfo
