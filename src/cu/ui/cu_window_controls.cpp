/*
 * Describes the certification window as data: cuWindowSpec gives its frame and cuWindowControls
 * its control table, both varied by the edition. One CuControlList passes through a function per
 * page, and each appends its controls, so the order of the calls fixes the table order, the Tab
 * numbers and the caption indexes. Tab numbers run from 0 on the cover and from 30 on the payee
 * page, and the print page carries on from there, while the cover's options and the bottom buttons
 * have fixed numbers of their own. Positions and sizes are in twips.
 */
#include "cu/ui/cu_window_controls.h"

#include "common/fixed_font.h"
#include "common/report/report_settings.h"
#include "cu/cu_payee_rows.h"

#include <algorithm>

namespace zenfo {

namespace {

constexpr double kFieldFontSize = 9.75;
constexpr int kFieldHeight = 285;
constexpr int kLabelHeight = 255;
constexpr int kComboHeight = 315;
constexpr int kButtonHeight = 375;
constexpr int kAmountDigits = 11;

// Builds the table in the order the controls are listed, numbering the Tab order as asked.
class CuControlList {
 public:
  // The reference is to the entry inside the table, so chained calls change what take() hands
  // over. Finish the chain in the same statement, because a later add may move the entries as the
  // table grows.
  ControlSpec& add(ControlSpec spec) {
    controls_.push_back(std::move(spec));
    return controls_.back();
  }
  // A field of the Tab order, in the order of these calls.
  ControlSpec& field(ControlSpec spec) { return add(std::move(spec)).tabIndex(tab_++); }
  // Only sets the counter and does not check for numbers already given: a lower index than the
  // current one would repeat them.
  void skipTabTo(int index) { tab_ = index; }
  int nextTab() const { return tab_; }
  // One count serves every page, so a caption inserted early raises the Label2 index of all those
  // created after it.
  QString caption() { return ctl::arrayName(QStringLiteral("Label2"), captions_++); }

  // A caption over a field: `top` is the field's.
  ControlSpec& captionOver(const QString& text, int left, int top, int width, const QString& container,
                           int lines = 1) {
    // The caption grows upwards from the field and overlaps it by 15 twips. For a field at 1560,
    // one line gives 1560 - 255 + 15 = 1320, ending at 1575; two lines over a field at 4920 give
    // 4425, ending at 4935.
    const int height = kLabelHeight * lines;
    return add(ctl::label(caption(), text, left, top - height + 15, width, height).in(container));
  }

  // Moves the table out, so this must be the last call on the list.
  ControlTable take() { return std::move(controls_); }

 private:
  ControlTable controls_;
  int tab_ = 0;
  int captions_ = 0;
};

// The length is the limit in characters and the width is only the drawn size, so the two are given
// separately for each field.
ControlSpec textField(const char* name, int left, int top, int width, int length) {
  return ctl::text(QString::fromLatin1(name), left, top, width, kFieldHeight)
      .maxLength(length)
      .font(FixedFontFamily, kFieldFontSize);
}

ControlSpec dateField(const char* name, int left, int top) {
  return ctl::date(QString::fromLatin1(name), left, top, 1455, kFieldHeight).font(FixedFontFamily, kFieldFontSize);
}

// Every amount of the window accepts the same eleven integer digits; changing the constant changes
// the payee page and the hidden panel together.
ControlSpec amountField(const char* name, int left, int top, int width) {
  return ctl::amount(QString::fromLatin1(name), left, top, width, kFieldHeight)
      .integerDigits(kAmountDigits)
      .font(FixedFontFamily, kFieldFontSize);
}

ControlSpec listField(const char* name, int left, int top, int width) {
  return ctl::combo(QString::fromLatin1(name), left, top, width, kComboHeight);
}

void coverPage(CuControlList& t) {
  const QString p = QStringLiteral("Picture1");
  t.add(ctl::picture(p, 105, 150, 14685, 6960).onTab(QStringLiteral("TabPro1"), CuCoverTab));
  // The options and the protocol fields come last in the Tab order (numbered after the others).
  const int optionsTab = 21;
  // The fields below take 0 to 20 through field(), and these five controls take 21 to 25. One more
  // field on this page would also get 21, so optionsTab must then be raised, and at most by four
  // before it reaches the payee page's 30.
  t.add(ctl::option("Option10", "Comunicazione ordinaria", 240, 120, 4200, kLabelHeight).in(p).tabIndex(optionsTab));
  t.add(ctl::option("Option11", "Comunicazione sostitutiva", 240, 360, 4200, kLabelHeight).in(p).tabIndex(optionsTab + 1));
  t.add(ctl::option("Option12", "Comunicazione di annullamento", 240, 600, 4200, kLabelHeight).in(p).tabIndex(optionsTab + 2));
  t.add(ctl::label(t.caption(), "Protocollo della comunicazione da sostituire o annullare:", 4680, 120, 4995, kLabelHeight)
            .in(p));
  // Starts disabled and grey, as does Text651: they concern only a replacement or a cancellation.
  // Both hold a Tab number all the same, 24 and 25, so enabling them needs no renumbering.
  t.add(textField("Text650", 9720, 120, 2280, 17).in(p).digitsOnly().disabled().background(QColor(224, 224, 224))
            .tabIndex(optionsTab + 3));
  t.add(ctl::label(t.caption(), "Progressivo attribuito  da sostituire o da annullare:", 4680, 480, 4995, kLabelHeight)
            .in(p));
  t.add(textField("Text651", 9720, 480, 960, 6).in(p).digitsOnly().disabled().background(QColor(224, 224, 224))
            .tabIndex(optionsTab + 4));

  t.add(ctl::label(t.caption(), "Dati relativi al sostituto:", 240, 1560, 2640, kLabelHeight).in(p));
  t.captionOver("Codice fiscale", 3000, 1560, 2280, p);
  t.field(textField("text1", 3000, 1560, 2280, 16).in(p));
  t.captionOver("Denominazione", 3000, 2160, 2400, p);
  t.field(textField("text3", 3000, 2160, 5640, 60).in(p));
  t.captionOver("Cognome:", 8760, 2160, 2400, p);
  t.field(textField("text500", 8760, 2160, 3120, 24).in(p));
  t.captionOver("Nome", 12000, 2160, 2400, p);
  t.field(textField("Text501", 12000, 2160, 2520, 20).in(p));
  t.captionOver("Comune", 3000, 2760, 2400, p);
  t.field(textField("Text4", 3000, 2760, 3840, 31).in(p));
  t.captionOver("Prov.", 6960, 2760, 560, p);
  t.field(textField("Text5", 6960, 2760, 480, 2).in(p));
  t.captionOver("CAP", 7560, 2760, 1080, p);
  t.field(textField("Text6", 7560, 2760, 840, 5).in(p).digitsOnly());
  t.captionOver("Indirizzo", 8760, 2760, 2400, p);
  t.field(textField("Text8", 8760, 2760, 3840, 31).in(p));
  t.captionOver("Telefono", 3000, 3360, 1560, p);
  t.field(textField("Text9a", 3000, 3360, 1560, 12).in(p).digitsOnly());
  t.captionOver("Email", 4680, 3360, 2400, p);
  t.field(textField("Text9b", 4680, 3360, 3960, 50).in(p));
  t.captionOver("Cod. attività", 8760, 3360, 1380, p);
  t.field(textField("Text8A", 8760, 3360, 960, 6).in(p));
  t.captionOver("Cod. sede", 10200, 3360, 1380, p);
  t.field(textField("Text8b", 10200, 3360, 600, 3).in(p).digitsOnly());

  // Stands to the left of its group instead of over a field, so it is added directly with its own
  // height: three lines, 3 * 255 = 765, for a text that wraps within 2760.
  t.add(ctl::label(t.caption(), "Dati relativi al rappresentante firmatario della comunicazione:", 120, 4200, 2760,
                   3 * kLabelHeight)
            .in(p));
  t.captionOver("Codice fiscale", 3000, 4440, 2280, p);
  t.field(textField("Text601", 3000, 4440, 2280, 16).in(p));
  t.captionOver("Codice carica", 5400, 4440, 2400, p);
  t.field(listField("Combo601", 5400, 4440, 7095).in(p));
  t.captionOver("Cod. fiscale società", 12720, 4440, 1950, p);
  t.field(textField("Text602", 12720, 4440, 1440, 11).in(p).digitsOnly());
  t.captionOver("Cognome", 3000, 5040, 2400, p);
  t.field(textField("Text605", 3000, 5040, 3120, 24).in(p));
  t.captionOver("Nome", 6240, 5040, 2400, p);
  t.field(textField("Text606", 6240, 5040, 2520, 20).in(p));

  t.add(ctl::label(t.caption(), "Impegno alla presentazione telematica (nel caso non si trasmette direttamente):", 120,
                   5760, 2760, 3 * kLabelHeight)
            .in(p));
  t.captionOver("Codice fiscale intermediario", 3000, 6000, 3120, p);
  t.field(textField("text7", 3000, 6000, 2280, 16).in(p));
  t.captionOver("Impegno a presentare in via telematica la comunicazione:", 6240, 6000, 6255, p);
  t.field(listField("combo2", 6240, 6000, 6255).in(p));
  t.captionOver("Data impegno", 12720, 6000, 1455, p);
  // This date is a plain text box of ten characters, while Text9x below is a date control; code
  // that reads the two cannot treat them alike.
  t.field(textField("text9", 12720, 6000, 1455, 10).in(p));
  t.add(ctl::label(t.caption(), "Data della certificazione:", 120, 6600, 2760, kLabelHeight).in(p));
  t.field(dateField("Text9x", 3000, 6600).in(p));
}

void payeePage(CuControlList& t, const CuEdition& edition) {
  const QString p = QStringLiteral("Picture2");
  // The 2016 window's causale and amount row stands lower.
  const int shift = edition.id == CuEditionId::Cu2016 ? 120 : 0;
  // Starts clear of the cover's last number, 25. The page uses 30 to 53, one for each field() call
  // below, and the counter is left at 54 for the print page.
  t.skipTabTo(30);
  t.add(ctl::picture(p, 105, 150, 14805, 6930).onTab(QStringLiteral("TabPro1"), CuPayeeTab));
  // Created with an empty column list: the columns must be set up before any row can show its
  // values.
  t.field(ctl::listView("XPLV1", {}, 120, 0, 14580, 2880).in(p));
  t.captionOver("Codice fiscale", 120, 3360, 2040, p);
  t.field(textField("Text701", 120, 3360, 2040, 16).in(p));
  t.captionOver("Cognome o Denominazione", 2280, 3360, 3000, p);
  t.field(textField("Text702", 2280, 3360, 3000, 31).in(p));
  t.captionOver("Nome", 5400, 3360, 2640, p);
  t.field(textField("Text703", 5400, 3360, 2640, 31).in(p));
  t.captionOver("Sesso", 8160, 3360, 660, p);
  t.field(listField("Combo700", 8160, 3360, 660).in(p));
  t.captionOver("Data nascita", 8880, 3360, 1380, p);
  t.field(dateField("Text704", 8880, 3360).in(p));
  t.captionOver("Comune", 10440, 3360, 2400, p);
  t.field(textField("Text705", 10440, 3360, 3600, 31).in(p));
  t.captionOver("Prov.", 14160, 3360, 560, p);
  t.field(textField("Text706", 14160, 3360, 480, 2).in(p));
  t.captionOver("Codice identif. estero", 2280, 3960, 2100, p);
  t.field(textField("Text716", 2280, 3960, 2040, 16).in(p));
  t.captionOver("Località residenza estera", 4440, 3960, 3840, p);
  t.field(textField("Text717", 4440, 3960, 3840, 31).in(p));
  t.captionOver("Via e numero civico", 8400, 3960, 3840, p);
  t.field(textField("Text718", 8400, 3960, 3840, 31).in(p));
  t.captionOver("Cod.stato", 12360, 3960, 1000, p);
  t.field(textField("Text719", 12360, 3960, 600, 3).in(p));

  // 2016: the list 60 twips lower, the amounts and every caption of the row 120.
  const int row = 4920 + shift;
  // In 2016 shift is 120, so the Causale list and its caption are placed from 4980 and the amounts
  // from 5040; in 2015 both use 4920.
  t.captionOver("Causale", 120, 4920 + shift / 2, 2295, p);
  t.field(listField("Combo801", 120, 4920 + shift / 2, 2295).in(p));
  // The two-line captions start 495 above the row, at 4425 in 2015, which clears the fields of the
  // row above, ending at 3960 + 285 = 4245.
  t.captionOver("Ammontare lordo corrisposto", 2640, row, 2040, p, 2);
  t.field(amountField("Text804", 2640, row, 2040).in(p));
  t.captionOver("Somme non soggette per regime convenz.", 4800, row, 2040, p, 2);
  t.field(amountField("Text805", 4800, row, 2040).in(p));
  t.captionOver("Cod.", 6945, row, 540, p);
  t.field(listField("Combo806", 6945, row, 540).in(p));
  t.captionOver("Altre somme non soggette", 7560, row, 1440, p, 2);
  t.field(amountField("Text807", 7560, row, 1440).in(p));
  t.captionOver("Imponibile", 9120, row, 2040, p, 2);
  t.field(amountField("Text808", 9120, row, 2040).in(p));
  t.captionOver("Ritenute a titolo di acconto", 11280, row, 2040, p, 2);
  t.field(amountField("Text809", 11280, row, 2040).in(p));
  t.field(ctl::check("Check1xx", "Non azzerare dati anagrafici dopo inserimento", 120, 5640, 5000, kLabelHeight).in(p));
  t.field(ctl::button("command3", "Inserisci", 120, 6360, 1935, kButtonHeight).in(p));
  t.field(ctl::button("Command4", "Varia dati", 2280, 6360, 1935, kButtonHeight).in(p));
  t.field(ctl::button("Command5", "Elimina riga", 4440, 6360, 1935, kButtonHeight).in(p));
  t.field(ctl::button("command6", "Carica dati", 12600, 6240, 1935, kButtonHeight).in(p));
}

// The panel that stays hidden: it holds the payee's further data for the row commands.
void hiddenPanel(CuControlList& t, const CuEdition& edition) {
  const QString p = QStringLiteral("Picture3");
  const bool cu2016 = edition.id == CuEditionId::Cu2016;
  // Left and width change together, so the right edge is the same in both editions: 4305 + 14055
  // and 4425 + 13935 are both 18360. Only the panel is marked hidden, not the controls in it. They
  // are added without field(), so they use up no number of the Tab order.
  t.add(ctl::picture(p, cu2016 ? 4305 : 4425, 1830, cu2016 ? 14055 : 13935, 4935)
            .onTab(QStringLiteral("TabPro1"), CuFileTab)
            .hidden());
  auto label = [&](const QString& text, int left, int top, int width) {
    t.add(ctl::label(t.caption(), text, left, top, width, kLabelHeight).in(p));
  };
  // Most of the panel's fields have no caption printed for them: each is named by its column in
  // the payees' list, a domicile's province and code by the domicile too.
  const CuPayeeColumns& columns = cuPayeeColumns(edition);
  // Finds the first column bound to this control and returns its title. A control with no column
  // gives an empty name, so a renamed control must be renamed in the edition's columns too.
  auto heard = [&](const char* control) {
    const auto column = std::find_if(columns.begin(), columns.end(),
                                     [&](const CuPayeeColumn& c) { return c.control == QLatin1String(control); });
    return column == columns.end() ? QString() : column->title;
  };
  // Takes the label by value because it trims its own copy: trailing colons go first, then outer
  // spaces. A column titled "Prov." with the label "Domicilio:" would give "Prov., Domicilio".
  auto ofDomicile = [&](const char* control, QString domicile) {
    while (domicile.endsWith(u':')) domicile.chop(1);
    return heard(control) + QStringLiteral(", ") + domicile.trimmed();
  };
  label(QStringLiteral("Categ."), 0, 0, 780);
  t.add(listField("Combo707", 0, 240, 780).in(p));
  label(QStringLiteral("Eventi"), 840, 0, 780);
  t.add(listField("Combo708", 840, 240, 780).in(p));
  // The label texts come from the edition: the first goes with Text709 to Text711, the second with
  // Text712 to Text714.
  label(edition.domicileLabel1, 1680, 0, 3000);
  label(QStringLiteral("Comune"), 3360, 0, 1000);
  t.add(textField("Text709", 3360, 240, 3360, 31).in(p));
  t.add(textField("Text710", 6840, 240, 600, 2).spokenName(ofDomicile("Text710", edition.domicileLabel1)).in(p));
  t.add(textField("Text711", 7560, 240, 720, 4).spokenName(ofDomicile("Text711", edition.domicileLabel1)).in(p));
  label(edition.domicileLabel2, 8400, 0, 3000);
  t.add(textField("Text712", 9840, 240, 3360, 31).in(p));
  t.add(textField("Text713", 13320, 240, 600, 2).spokenName(ofDomicile("Text713", edition.domicileLabel2)).in(p));
  t.add(textField("Text714", 13920, 240, 720, 4).spokenName(ofDomicile("Text714", edition.domicileLabel2)).in(p));
  label(QStringLiteral("C.F. rappresentante"), 0, 720, 2040);
  t.add(textField("Text715", 0, 960, 2040, 16).in(p));
  label(QStringLiteral("Anno"), 120, 2400, 1000);
  t.add(listField("Combo802", 120, 2640, 1000).in(p));
  t.add(ctl::check("Check803", "Anticipaz.", 1200, 2640, 1300, kLabelHeight).in(p));
  // A grid of fourteen amounts: columns 2160 apart from 2640, rows 840 apart from 2760, with the
  // last row one short.
  const struct {
    const char* name;
    int left;
    int top;
  } amounts[] = {{"Text810", 2640, 2760}, {"Text811", 4800, 2760}, {"Text812", 6960, 2760}, {"Text813", 9120, 2760},
                 {"Text814", 11280, 2760}, {"Text815", 2640, 3600}, {"Text816", 4800, 3600}, {"Text817", 6960, 3600},
                 {"Text818", 9120, 3600}, {"Text819", 11280, 3600}, {"Text820", 2640, 4440}, {"Text821", 4800, 4440},
                 {"Text822", 6960, 4440}, {"Text823", 9120, 4440}};
  // No caption is drawn for these, so the column title is the only name they get.
  for (const auto& a : amounts) t.add(amountField(a.name, a.left, a.top, 2040).in(p).spokenName(heard(a.name)));
}

void filePage(CuControlList& t) {
  const QString tabs = QStringLiteral("TabPro1");
  // Label1 captions have fixed indexes, 96, 97 and 99, apart from the running count of Label2.
  t.add(ctl::label(ctl::arrayName(QStringLiteral("Label1"), 99), "Il file sarà salvato nella cartella: ", 345, 750,
                   2835, kLabelHeight)
            .onTab(tabs, CuFileTab));
  // Continues the line of the caption before it, which ends at 345 + 2835 = 3180. It starts empty
  // and hidden, so whoever sets the folder must also show it.
  t.add(ctl::label(QStringLiteral("Label555"), QString(), 3225, 750, 11415, kLabelHeight).onTab(tabs, CuFileTab).hidden());
  t.add(ctl::button(QStringLiteral("Command50"), "Generazione file", 345, 1830, 2535, kButtonHeight)
            .onTab(tabs, CuFileTab));
}

void printPage(CuControlList& t, const CuEdition& edition) {
  const QString tabs = QStringLiteral("TabPro1");
  // Makes room for the two model options at 2070 and 2430: the check box moves from 2790 to 3630
  // and the print button from 3510 to 4350.
  const int lower = edition.hasModelChoice ? 840 : 0;
  t.add(ctl::label(ctl::arrayName(QStringLiteral("Label1"), 96),
                   "Il file della comunicazione deve essere prima generato e poi stampato. Si può anche stampare "
                   "una file già salvato.",
                   465, 510, 14100, kLabelHeight)
            .onTab(tabs, CuPrintTab));
  t.add(ctl::label(ctl::arrayName(QStringLiteral("Label1"), 97), "File comunicazione", 465, 1230, 2400, kLabelHeight)
            .onTab(tabs, CuPrintTab));
  // A label drawn like a field, with border and white background: the path cannot be typed here.
  t.add(ctl::label(QStringLiteral("Label999"), QString(), 465, 1470, 7695, kFieldHeight)
            .onTab(tabs, CuPrintTab)
            .bordered()
            .background(Qt::white));
  t.field(ctl::button(QStringLiteral("XPButton2028"), "Sfoglia", 8265, 1470, 1335, kButtonHeight).onTab(tabs, CuPrintTab));
  // Without a model choice these two controls do not exist, so code that looks them up must test
  // the same flag.
  if (edition.hasModelChoice) {
    t.field(ctl::option(QStringLiteral("Option3"), "Modello ordinario", 465, 2070, 2295, kLabelHeight).onTab(tabs, CuPrintTab));
    t.field(ctl::option(QStringLiteral("Option4"), "Modello sintetico", 465, 2430, 2295, kLabelHeight).onTab(tabs, CuPrintTab));
  }
  // Gets Tab number 57 after the two options, or 55 when they are left out.
  t.field(ctl::check(QStringLiteral("Check999"), "Anteprima di stampa (selezionare per file PDF)", 465, 2790 + lower,
                     5000, kLabelHeight)
              .onTab(tabs, CuPrintTab));
  t.add(ctl::button(QStringLiteral("XXButton"), "Stampa", 465, 3510 + lower, 1815, kButtonHeight)
            .onTab(tabs, CuPrintTab));
}

} // namespace

FormSpec cuWindowSpec(const CuEdition& edition) {
  FormSpec spec;
  spec.name = edition.windowName;
  spec.caption = edition.caption;
  spec.width = 15210;
  spec.height = edition.id == CuEditionId::Cu2016 ? 8355 : 8295;
  spec.background = QColor(237, 237, 232);
  spec.placement = Placement::TopEdge;
  spec.keypadDecimalAsComma = true;
  // The theme is read when the description is built; a later change does not reach a spec already
  // returned.
  spec.themed = ThemeIndex > 0;
  return spec;
}

ControlTable cuWindowControls(const CuEdition& edition) {
  CuControlList t;
  // The captions must stay in the order of the constants CuCoverTab to CuGuideTab, 0 to 4, by
  // which the pages are placed.
  t.add(ctl::tabs(QStringLiteral("TabPro1"),
                  {QStringLiteral("Dati contribuente"), QStringLiteral("Certificazione lavoro autonomo"),
                   QStringLiteral("Generazione file"), QStringLiteral("Stampa"), QStringLiteral("Guida")},
                  120, 120, 15015, 7575));
  // The cover must come first, since its fields count from 0, and the payee page before the print
  // page. Called straight after the cover, printPage would number its fields from 21, on top of
  // the cover's options.
  coverPage(t);
  payeePage(t, edition);
  filePage(t);
  hiddenPanel(t, edition);
  printPage(t, edition);
  t.add(ctl::richText(QStringLiteral("Text1ww"), 345, 390, 14295, 5655)
            .onTab(QStringLiteral("TabPro1"), CuGuideTab)
            .font(FixedFontFamily, kFieldFontSize)
            .readOnly());
  // Well above the print page's last number, 57, so pages can gain fields without reaching these
  // buttons.
  const int buttonsTab = 80;
  t.add(ctl::button(QStringLiteral("XPButton201"), "Apri", 360, 7800, 1815, kButtonHeight).tabIndex(buttonsTab));
  t.add(ctl::button(QStringLiteral("XPButton202"), "Salva", 2280, 7800, 1815, kButtonHeight).tabIndex(buttonsTab + 1));
  t.add(ctl::combo(QStringLiteral("Combo1"), 10560, 7800, 4455, kComboHeight).hidden().spokenName(QStringLiteral("Percipienti")));
  return t.take();
}

} // namespace zenfo
