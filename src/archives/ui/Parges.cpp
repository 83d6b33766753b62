/*
 * Shows and saves the program's management parameters on six tab pages. One list of bindings, made
 * in the constructor, serves both ways: fields_.show() in load() and fields_.read() in values().
 * The background colour has no bound control and lives in colour_; the network values are bound,
 * but load() fills them from the network folder and not from the parameter record. load() keeps
 * the record it read in loaded_, and save() hands it over with the checked values, then applies
 * the record in force to the main window.
 */
#include "archives/ui/Parges.h"

#include "archives/ui/SCANN2.h"
#include "archives/network_choice.h"
#include "archives/ui/parameter_dialogs.h"
#include "common/data_file_images.h"
#include "common/fixed_font.h"
#include "common/ui/forms/forms.h"
#include "common/globals.h"
#include "common/message.h"
#include "common/param_file.h"
#include "common/ui/report/print_font.h"
#include "common/work_session.h"
#include "shell/ui/MDIForm1.h"
#include "shell/ui/window_parameters.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QTabWidget>

namespace zenfo {

namespace {

constexpr int16_t ParamLoadReadPosition = 1316;

const QStringList ZoomValues = {"40", "50",  "60",  "70",  "75",  "80",  "85", "90",
                                "95", "100", "110", "120", "130", "140", "150"};

// The options of each group, in the order of the values they stand for.
const QStringList StyleOptions = {"Option5", "Option6", "Option19", "Option20"};  // ThemeIndex 0-3
// These values start at 1, unlike those of the style and mail groups: Option7, first in the list,
// stands for 1 and Option9 for 3.
const QStringList ImageFormatOptions = {"Option7", "Option8", "Option9"};         // ImageFormat 1-3
// The order here is that of the stored values, not of the screen. Option244, "Altro", stands last
// on the page but is value 0; Option242, Outlook, is 1 and Option243, Thunderbird, is 2.
const QStringList MailOptions = {"Option244", "Option242", "Option243"};          // MailClient 0-2

// The main window takes the saved look at once. The background style's picture is the one
// exception: windows keep the picture chosen at start-up until the next start.
void applyToMainWindow(const ParamRecord& params) {
  MDIForm1* main = mainWindow();
  // Without a main window there is nothing to update; the parameters are already saved by then.
  if (!main) return;
  // A copy, so that the zeroed ThemeIndex reaches the toolbar and pictures alone; the status bar
  // and background colour below get the record with its true index.
  ParamRecord look = params;
  look.ThemeIndex = 0;
  applyToolbarAndPictures(*main, look);
  applyStatusBarAndBackgroundColour(*main, params);
}

FormSpec pargesSpec() {
  FormSpec spec;
  spec.name = Parges::WindowName;
  spec.caption = QStringLiteral("Parametri di gestione");
  spec.width = 7350;
  spec.height = 5175;
  spec.placement = Placement::EntryRule;
  spec.keypadDecimalAsComma = true;
  return spec;
}

// Builds the six pages and the two buttons that stand outside them. The tab order runs on through
// all pages, from 0 to 42, so a control put in the middle means renumbering those after it.
ControlTable pargesControls() {
  const QString tabs = QStringLiteral("TabPro1");
  // Each of these helpers puts a control on one page by its index, counted from 0 in the order of
  // the titles given to ctl::tabs: "Rete" is the fourth title, so its index is 3. Moving a title
  // means changing the index here too.
  auto ambiente = [&](ControlSpec c) { return c.onTab(tabs, 0); };
  auto stampante = [&](ControlSpec c) { return c.onTab(tabs, 1); };
  auto contabile = [&](ControlSpec c) { return c.onTab(tabs, 2); };
  auto rete = [&](ControlSpec c) { return c.onTab(tabs, 3); };
  auto immagine = [&](ControlSpec c) { return c.onTab(tabs, 4); };
  auto posta = [&](ControlSpec c) { return c.onTab(tabs, 5); };
  // The first page has two groups of options, each in a picture box of its own, which keeps the
  // two choices apart. Their positions are counted from the box, not from the page: Option20
  // starts at 900 and is 255 high, so it ends at 1155, within the 1215 of Picture1.
  return {
      ctl::tabs(tabs, {"Ambiente", "Stampante", "Contabile", "Rete", "Immagine", "Posta elettr."}, 120, 120, 7110,
                4335)
          .tabIndex(0),

      ambiente(ctl::label("Label1", QStringLiteral("Colore di sfondo programma:"), 120, 195, 2415, 255)),
      ambiente(ctl::label("Label22", QString(), 2640, 150, 615, 315).bordered()),
      ambiente(ctl::button("command8", QStringLiteral("..."), 3330, 150, 375, 315).tabIndex(1)),
      ambiente(ctl::check("Check55", QStringLiteral("Mostra Toolbar"), 120, 600, 3855, 255).tabIndex(2)),
      ambiente(ctl::check("Check11", QStringLiteral("Mostra barra di stato"), 120, 900, 3855, 255).tabIndex(3)),
      ambiente(ctl::check("Check21", QStringLiteral("Immagine sfondo programma"), 120, 1200, 3855, 255).tabIndex(4)),
      ambiente(ctl::check("Check12", QStringLiteral("Mostra agenda all'avvio del programma"), 120, 1500, 3855, 255)
                   .tabIndex(5)),
      ambiente(ctl::check("Check4A", QStringLiteral("Completamento automatico descrizioni"), 120, 1800, 3855, 255)
                   .tabIndex(6)),
      ambiente(ctl::check("check60", QStringLiteral("Finestra alternativa liquidazione iva"), 120, 2100, 3855, 255)
                   .tabIndex(7)),
      ambiente(ctl::label("Label36", QStringLiteral("Segnalazione backup giorni:"), 120, 2535, 2175, 480)),
      ambiente(ctl::text("text800", 2400, 2490, 375, 285).maxLength(1).digitsOnly().selectsAllOnFocus().tabIndex(8)),
      ambiente(ctl::picture("Picture1", 4200, 540, 2655, 1215)),
      ctl::option("Option5", QStringLiteral("Senza sfondo"), 0, 0, 2535, 255).in("Picture1").tabIndex(9),
      ctl::option("Option6", QStringLiteral("Stile 1"), 0, 300, 2535, 255).in("Picture1").tabIndex(10),
      ctl::option("Option19", QStringLiteral("Stile 2"), 0, 600, 2535, 255).in("Picture1").tabIndex(11),
      ctl::option("Option20", QStringLiteral("Stile 3"), 0, 900, 2535, 255).in("Picture1").tabIndex(12),
      ambiente(ctl::picture("Picture2", 4200, 1980, 2655, 615)),
      ctl::option("Option3", QStringLiteral("Notebook"), 0, 0, 2535, 255).in("Picture2").tabIndex(13),
      ctl::option("Option4", QStringLiteral("Notecards"), 0, 300, 2535, 255).in("Picture2").tabIndex(14),

      stampante(ctl::label("Label10", QStringLiteral("Carattere di stampa"), 120, 195, 2415, 255)),
      stampante(ctl::combo("Combo77", 120, 435, 3855, 315).tabIndex(15)),
      stampante(ctl::label("Label11",
                           QStringLiteral("Il carattere non deve essere proporzionale (selezionare ad esempio il "
                                          "Courier New)"),
                           120, 840, 6735, 390)),
      stampante(ctl::label("Label4", QStringLiteral("Dimensione:"), 120, 1275, 2175, 255)),
      stampante(ctl::text("text50", 2400, 1230, 495, 285).maxLength(2).digitsOnly().selectsAllOnFocus().tabIndex(16)),
      stampante(ctl::label("Label5", QStringLiteral("Numero righe per pagina:"), 120, 1635, 2175, 255)),
      stampante(ctl::text("text51", 2400, 1590, 495, 285).maxLength(2).digitsOnly().selectsAllOnFocus().tabIndex(17)),
      stampante(ctl::label("Label40", QStringLiteral("Margine alto mm:"), 120, 1995, 2175, 255)),
      stampante(ctl::text("text801", 2400, 1950, 495, 285).maxLength(2).digitsOnly().selectsAllOnFocus().tabIndex(18)),
      stampante(ctl::label("Label41", QStringLiteral("Margine sinistro mm:"), 120, 2355, 2175, 255)),
      stampante(ctl::text("text802", 2400, 2310, 495, 285).maxLength(2).digitsOnly().selectsAllOnFocus().tabIndex(19)),
      stampante(ctl::option("Option10", QStringLiteral("Orientamento verticale"), 3600, 1275, 3135, 255).tabIndex(20)),
      stampante(ctl::option("Option11", QStringLiteral("Orientamento orizzontale"), 3600, 1575, 3135, 255).tabIndex(21)),
      stampante(ctl::label("Label6", QStringLiteral("Zoom anteprima:"), 3600, 2040, 1455, 255)),
      stampante(ctl::combo("Combo5", 5160, 1995, 975, 315).items(ZoomValues).tabIndex(22)),

      contabile(ctl::label("Label7", QStringLiteral("Importo minimo iva a debito:"), 120, 195, 2415, 255)),
      contabile(ctl::amount("text1", 2640, 150, 1095, 285).integerDigits(3).selectsAllOnFocus().tabIndex(23)),
      contabile(ctl::check("Check28",
                           QStringLiteral("Registrazione automatica costo iva indetraibile durante registrazione "
                                          "fattura d'acquisto"),
                           120, 600, 6735, 405)
                    .tabIndex(24)),
      contabile(ctl::check("check7",
                           QStringLiteral("Registrazione nello scadenzario rimesse dirette della nota credito "
                                          "(importo negativo)"),
                           120, 1080, 6735, 405)
                    .tabIndex(25)),

      rete(ctl::option("Option1", QStringLiteral("Monoutente"), 120, 195, 2415, 255).tabIndex(26)),
      rete(ctl::option("Option2", QStringLiteral("Rete "), 120, 495, 2415, 255).tabIndex(27)),
      rete(ctl::label("Label28",
                      QStringLiteral("Percorso completo del programma (Zenfo9-Redidaduzodi.exe) sul server"), 120,
                      960, 6735, 255)),
      rete(ctl::label("Label29", QString(), 120, 1245, 5535, 285).bordered()),
      rete(ctl::button("Command9", QStringLiteral("Sfoglia"), 5760, 1215, 1095, 345).tabIndex(28)),
      rete(ctl::label("Label2",
                      QStringLiteral("Dopo aver confermato riavviare  il programma per rendere effettiva la scelta"),
                      120, 1920, 6735, 255)),

      immagine(ctl::label("Label37", QStringLiteral("Percorso"), 120, 195, 975, 255)),
      immagine(ctl::text("TEXT700", 1200, 150, 5055, 285).tabIndex(29)),
      immagine(ctl::button("Command11", QStringLiteral("..."), 6360, 135, 375, 315).tabIndex(30)),
      immagine(ctl::option("Option7", QStringLiteral("JPEG"), 120, 660, 1215, 255).tabIndex(31)),
      immagine(ctl::option("Option8", QStringLiteral("BMP"), 1440, 660, 1215, 255).tabIndex(32)),
      immagine(ctl::option("Option9", QStringLiteral("TIF"), 2760, 660, 1215, 255).tabIndex(33)),
      immagine(ctl::check("Check17", QStringLiteral("Registra immagine fattura acquisto"), 120, 1140, 4335, 255)
                   .tabIndex(34)),
      immagine(ctl::check("Check18", QStringLiteral("Registra immagine fattura vendita"), 120, 1440, 4335, 255)
                   .tabIndex(35)),
      immagine(ctl::check("Check19", QStringLiteral("Richiesta conferma"), 120, 1740, 4335, 255).tabIndex(36)),

      posta(ctl::option("Option242", QStringLiteral("Outlook"), 120, 195, 2415, 255).tabIndex(37)),
      posta(ctl::option("Option243", QStringLiteral("Thunderbird"), 120, 495, 2415, 255).tabIndex(38)),
      posta(ctl::option("Option244", QStringLiteral("Altro (senza allegati)"), 120, 795, 2415, 255).tabIndex(39)),
      posta(ctl::label("Label17", QStringLiteral("Nome e percorso"), 120, 1260, 1455, 255)),
      posta(ctl::label("Label38", QString(), 120, 1515, 5535, 285).bordered()),
      posta(ctl::button("XPButton203", QStringLiteral("..."), 5760, 1500, 375, 315).tabIndex(40)),

      ctl::button("command1", QStringLiteral("OK"), 3960, 4620, 1455, 375).tabIndex(41),
      ctl::button("Command2", QStringLiteral("&Annulla"), 5640, 4620, 1455, 375).tabIndex(42),
  };
}

// Packs a colour with red in the lowest byte, then green, then blue, which is not the order of
// QRgb. Red 255, green 128 and blue 0 give 255 + 128 * 256 = 33023. The alpha value is dropped.
int32_t storedColour(const QColor& c) { return int32_t(c.red() | (c.green() << 8) | (c.blue() << 16)); }

} // namespace

Parges::Parges() : Form(pargesSpec(), pargesControls()), fields_(*this) {
  using P = ManagementParameters;
  // Each option list runs in step with its list of values, so the two must be changed together.
  // The three image flags sit in a nested structure, which a plain member pointer from
  // ManagementParameters cannot reach; they are bound by functions that return a reference to the
  // flag.
  fields_.check("Check55", &P::showToolbar)
      .check("Check11", &P::showStatusBar)
      .check("Check21", &P::showBackgroundPicture)
      .check("Check12", &P::showAgendaAtStart)
      .check("Check4A", &P::autoComplete)
      .check("check60", &P::alternativeSettlement)
      .options(StyleOptions, &P::themeIndex, {0, 1, 2, 3}, 0)
      .options({"Option3", "Option4"}, &P::notecards, {false, true}, false)
      .text("text800", &P::backupDays)
      .comboItem("Combo77", &P::printFont)
      .text("text50", &P::fontSize)
      .text("text51", &P::linesPerPage)
      .text("text801", &P::topMargin)
      .text("text802", &P::leftMargin)
      .options({"Option10", "Option11"}, &P::landscape, {false, true}, false)
      .comboItem("Combo5", &P::previewZoom)
      .amount("text1", &P::minimumVatDebit)
      .check("Check28", &P::nonDeductibleVat)
      .check("check7", &P::creditNoteDueDates)
      .options({"Option1", "Option2"}, &P::network, {false, true}, false)
      .text("Label29", &P::serverProgramFile)
      .text("TEXT700", &P::imageFolder)
      .options(ImageFormatOptions, &P::imageFormat, {1, 2, 3}, 1)
      .check("Check17", [](P& p) -> bool& { return p.imageCapture.purchases; })
      .check("Check18", [](P& p) -> bool& { return p.imageCapture.sales; })
      .check("Check19", [](P& p) -> bool& { return p.imageCapture.confirm; })
      .options(MailOptions, &P::mailClient, {0, 1, 2}, 0)
      .text("Label38", &P::mailProgramPath);
  onClick("command8", [this] { chooseColour(); });
  onClick("Command9", [this] { chooseServerProgram(); });
  onClick("XPButton203", [this] { chooseMailProgram(); });
  onClick("Command11", [this] { pickImageFolder(); });
  // Both options call the same handler, as it looks at the state of Option2 and not at which one
  // was clicked.
  onClick("Option1", [this] { showNetworkControls(); });
  onClick("Option2", [this] { showNetworkControls(); });
  // The size of the print font has a lower limit of 2; 0 and empty stand for the default.
  onLeave("text50", [this] { return text("text50").trimmed().toInt() == 1 ? LeaveResult::Refuse : LeaveResult::Accept; });
  onClick("command1", [this] { save(); });
  onClick("Command2", [this] { unload(); });
  // The first page's one field, not the colour button before it: the days are what is typed here.
  setFocusTo(QStringLiteral("text800"));
}

// The order counts here: the font list is filled and the options preset before the record's values
// are shown, and the colour and the network controls follow, since they depend on those values.
void Parges::load() {
  // This comes before the record is read, so the tab strip follows the ThemeIndex already in
  // memory.
  applyStyleColours();
  // The saved font is chosen from the items of this list, so the list has to be there before
  // fields_.show().
  fillFontList();
  // One option in each of the six groups is ticked first, so that no group is without a choice;
  // the values shown further down then take over.
  for (const char* option : {"Option6", "Option3", "Option10", "Option1", "Option7", "Option244"})
    setChecked(option, true);

  {
    // The inner block limits the session to the read; it is closed before the form is filled.
    WorkSession session;
    session.useShared<ParamRecord>(); // a failed open has been reported, and the read goes on
    readParamRecord(ParamLoadReadPosition);
  }
  // A copy of the record as it was read. ParamReadRecord is shared and may change while the window
  // is open, but save() needs the state this window started from.
  loaded_ = ParamReadRecord;
  ManagementParameters shown = managementParametersFor(ParamReadRecord);
  // The network folder decides the mode: empty means single user, anything else means network.
  // Folder and program name are joined as they stand, with no separator put between them.
  const QString folder = readNetworkFolder();
  shown.network = !folder.isEmpty();
  shown.serverProgramFile = folder.isEmpty() ? QString() : folder + ServerProgramFileName;
  fields_.show(shown);
  // The colour is not among the bindings, so it is shown separately, which also sets colour_ for a
  // later save.
  showColour(shown.backgroundColor);
  // Called directly, so that the server path controls agree with the option shown even if no click
  // has taken place.
  showNetworkControls();
}

void Parges::applyStyleColours() {
  applyTabStripColour(control<QTabWidget>("TabPro1"), ParamReadRecord.ThemeIndex);
}

// The fonts reports can be printed in: every family the font system has, and "Courier New",
// the program's default, wherever it resolves to a font of the same measures.
void Parges::fillFontList() {
  // Qt's families are extended by the default font when the list lacks it but the print check
  // finds it. It is added before the sort, so it falls into its alphabetical place.
  QStringList families = QFontDatabase::families();
  if (!families.contains(FixedFontFamily) && printFontIsPresent(FixedFontFamily)) families << FixedFontFamily;
  families.sort(Qt::CaseInsensitive);
  auto* combo = control<QComboBox>("Combo77");
  combo->addItems(families);
  // Filling an empty combo makes Qt select its first item. Clearing that keeps the first font of
  // the alphabet from passing for the operator's choice when the saved font is not in the list.
  combo->setCurrentIndex(-1);
}

void Parges::showNetworkControls() {
  // In single user mode the path and its button are disabled but the text stays, so it is there
  // again if the operator goes back to network.
  const bool network = isChecked("Option2");
  for (const char* name : {"Command9", "Label29", "Label28"}) control(name)->setEnabled(network);
}

void Parges::showColour(int32_t colour) {
  // The stored number is kept as it came, because values() saves colour_ and not the colour of the
  // swatch. Every change of colour must therefore pass through here.
  colour_ = colour;
  auto* swatch = control<QLabel>("Label22");
  // The label shows the colour through its palette. A QLabel does not paint its window colour by
  // itself, hence the automatic fill below.
  QPalette palette = swatch->palette();
  palette.setColor(QPalette::Window, parameterColour(colour));
  swatch->setPalette(palette);
  swatch->setAutoFillBackground(true);
}

void Parges::chooseColour() {
  // No colour comes back when the dialog is cancelled, and both swatch and colour_ then stay
  // unchanged. A chosen one is packed by storedColour() first, the form in which colour_ is held.
  if (const auto chosen = askColour(parameterColour(colour_), this)) showColour(storedColour(*chosen));
}

void Parges::chooseServerProgram() {
  // arg() replaces every %1 in the pattern, so the program name serves as the title and as two
  // file patterns, one without and one with ".exe".
  setText("Label29", askProgramFile(QStringLiteral("/"),
                                    QStringLiteral("%1 (%1 %1.exe)").arg(ServerProgramFileName), this));
}

void Parges::chooseMailProgram() {
  setText("Label38", askProgramFile(QStringLiteral("/usr/bin"), QStringLiteral("Programmi (*)"), this));
}

void Parges::pickImageFolder() {
  // The choice comes back through the shared SelectedFolder, not as a result, so it has to be read
  // after showModal() has returned.
  showModal(new SCANN2);
  setText("TEXT700", SelectedFolder);
}

// Gives the whole set of values as the form has them now: the bound fields, then the colour, which
// has to be added by hand because no binding covers it.
ManagementParameters Parges::values() const {
  ManagementParameters v = fields_.read();
  v.backgroundColor = colour_;
  return v;
}

void Parges::save() {
  // The values are checked before any field is adjusted or anything is written; a refusal leaves
  // the form as the operator filled it in.
  if (const Outcome check = checkManagementParameters(values()); !check.done()) {
    presentOutcome(*this, check);
    return;
  }
  // The fields show what is saved: asking first means nothing without an invoice box, and no
  // backup reminder is 1 day.
  if (!isChecked("Check17") && !isChecked("Check18")) setChecked("Check19", false);
  // An empty field and "0" both convert to 0 and become "1", while "5" stays as it is.
  if (text("text800").trimmed().toInt() == 0) setText("text800", QStringLiteral("1"));
  // values() is called again here, not kept from the check, because the two lines above may have
  // changed the form. loaded_ goes along as the record these values were edited from.
  const ManagementParametersSave saved = saveManagementParameters(loaded_, values());
  // inForce may be empty, and the main window then keeps its present look.
  if (saved.inForce) applyToMainWindow(*saved.inForce);
  // The outcome is presented in every case, after the main window has been brought up to date, so
  // a message appears over the new look.
  presentOutcome(*this, saved.outcome);
}

} // namespace zenfo
