/*
 * Builds the main Spesometro window from one table of control specs and wires its buttons, then
 * fills it at load. The constructor makes a working list for each quadro, hands it to its view and
 * sets up the click and key rules. load() comes later and depends on its own order: the year goes
 * into text10 first, since later steps read it back, and the test of the year comes last. Rows
 * typed by hand enter through appendCheckedRow() and leave through DeleteSelectedRow(). The
 * VAT-code boxes hold their own state, which vatCodeChoices() reads afresh at each call.
 */
#include "spesometro/ui/ELENCO.h"

#include "common/fixed_font.h"
#include "common/globals.h"
#include "common/message.h"
#include "common/report/report_settings.h"
#include "common/ui/forms/forms.h"
#include "spesometro/spesometro_guide.h"
#include "spesometro/ui/manual_entry_dialog.h"
#include "spesometro/ui/elenco_tables.h"
#include "spesometro/ui/working_list_view.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zenfo {

namespace {

const QString Tabs = QStringLiteral("TabPro1");
// Tab pages count from 0, so 10 is the eleventh tab, "11) Guida". A tab inserted before it would
// move this number and the page numbers in elencoControls().
constexpr int GuideTab = 10;
const QString YearRefusal = QString::fromUtf8("Questa funzione non è prevista per l'anno contabile selezionato.");
const QString DeleteQuestion = QStringLiteral("Eliminare dall'elenco la riga selezionata? ");

// Ties a quadro to the names of its list view and delete button in the control table. severalRows
// is handed to the view together with the list; it is true for FE, FR and NE.
struct ListPlace {
  Quadro quadro;
  const char* view;
  const char* deleteButton;
  bool severalRows;
};

// Each list, its view and its "Elimina riga".
constexpr ListPlace ListPlaces[] = {
    {Quadro::FE, "XPLV1", "command3", true},     {Quadro::FR, "FXPLV1", "XPButton205", true},
    {Quadro::NE, "XPLV2", "command11", true},    {Quadro::NR, "XPLV6", "XPButton203", false},
    {Quadro::DF, "XPLV7", "XPButton2014", false}, {Quadro::FN, "XPLV8", "XPButton2017", false},
    {Quadro::SE, "XPLV9", "XPButton210", false},
};

// The grounds of the tab strip under the three background styles.
const TabStripPalette StripPalette{QColor(215, 240, 247), QColor(189, 211, 255), QColor(224, 224, 224)};

// Indexes by the enumerator's value, so the rows of ListPlaces must stay in the order of Quadro's
// values, starting at 0. A row out of place would pair a list with another quadro's view and
// button.
const ListPlace& placeOf(Quadro quadro) { return ListPlaces[int(quadro)]; }

FormSpec elencoSpec() {
  FormSpec spec;
  spec.name = ELENCO::WindowName;
  spec.caption = QStringLiteral("Comunicazione Operazioni IVA Spesometro");
  spec.width = 15135;
  spec.height = 8880;
  spec.placement = Placement::TopEdge;
  spec.themed = ThemeIndex > 0;
  return spec;
}

// Sets the tab on a finished spec, so any ctl:: control can be wrapped in it; `tab` counts from 0.
ControlSpec page(int tab, ControlSpec spec) { return spec.onTab(Tabs, tab); }

ControlSpec listView(const char* name, int tab, int height) {
  return page(tab, ctl::custom<WorkingListView>(QString::fromLatin1(name), 120, 120, 14700, height)
                       .font(FixedFontFamily, 9));
}

ControlSpec button(int tab, const char* name, const QString& caption, int left, int top, int width) {
  return page(tab, ctl::button(QString::fromLatin1(name), caption, left, top, width, 375));
}

// The sixteen VAT-code boxes, at the right-hand side of their tab, each group's caption under it
// (a caption above a group belongs to the group over it). A group's first code is its right-hand box.
void addVatCodeBoxes(ControlTable& table) {
  // Boxes are placed leftwards from Right. With Step 720 and Width 615 there is a gap of 105
  // between neighbours: exclusion box 1 stands at 14040, box 2 at 13320, box 3 at 12600.
  constexpr int Tab = 1, Width = 615, Height = 315, Right = 14040, Step = 720;
  auto box = [&](const QString& name, int left, int top, const QString& spoken) {
    table.push_back(page(Tab, ctl::combo(name, left, top, Width, Height).font(FixedFontFamily, 9).spokenName(spoken)));
  };
  // The label runs from 1000 to the right edge of the first box (14040 + 615 = 14655), so its
  // right-aligned text ends flush with the group above it.
  auto caption = [&](const char* name, const char* text, int top) {
    constexpr int CaptionLeft = 1000;
    table.push_back(page(Tab, ctl::label(QString::fromLatin1(name), QString::fromUtf8(text), CaptionLeft, top,
                                         Right + Width - CaptionLeft, 450)
                                  .alignment(TextAlignment::Right)));
  };
  // The boxes have no caption of their own, only one for the group, so the spoken name joins the
  // group's text and the box's number to tell them apart.
  auto code = [](const char* group, int number) {
    return QStringLiteral("%1, numero %2").arg(QString::fromUtf8(group)).arg(number);
  };
  constexpr const char* ReverseCharge = "Codice IVA per le operazioni in reverse charge registrate nel registro IVA ACQUISTI";
  constexpr const char* NotShown = "Codice IVA per le operazioni con IVA non esposta in fattura";
  box(QStringLiteral("ComboY2"), Right - Step, 360, code(ReverseCharge, 2));
  box(QStringLiteral("ComboY1"), Right, 360, code(ReverseCharge, 1));
  caption("Label20", ReverseCharge, 720);
  box(QStringLiteral("ComboX2"), Right - Step, 1440, code(NotShown, 2));
  box(QStringLiteral("ComboX1"), Right, 1440, code(NotShown, 1));
  caption("Label21", NotShown, 1800);
  // Numbered from 1, as the control names are; (i - 1) keeps the first box at the right-hand end.
  for (int i = 1; i <= VatCodeChoices::ExclusionCount; ++i)
    box(ctl::arrayName(QStringLiteral("Combo1A"), i), Right - (i - 1) * Step, 2520,
        QStringLiteral("Codice IVA da escludere, numero %1").arg(i));
  caption("Label22",
          "Escludere le registrazioni effettuate con i seguenti codici IVA. (Per cancellare un codice "
          "selezionato: tasto canc)",
          2880);
}

// Puts the whole window together in one table: the strip with its tabs, the buttons below it, then
// the contents of the pages. page() and button() take the tab's position and not the number in its
// title: 2 is "3) Fatture emesse (vendite)".
ControlTable elencoControls() {
  ControlTable table = {
      ctl::tabs(Tabs,
                {QStringLiteral("1) Dati contribuente"), QStringLiteral("2) Parametri Iva"),
                 QStringLiteral("3) Fatture emesse (vendite)"), QStringLiteral("4) Fatture ricevute (acquisti)"),
                 QStringLiteral("5) Note variazione emesse"), QStringLiteral("6) Note variazione ricevute"),
                 QStringLiteral("7) Operazioni senza fattura a residenti"),
                 QStringLiteral("8) Operazioni con soggetti non residenti"),
                 QStringLiteral("9) Acquisti da non residenti"), QStringLiteral("10) Generazione file/Stampa"),
                 QStringLiteral("11) Guida")},
                60, 60, 15015, 8220),
      ctl::button("command51", QStringLiteral("Apri"), 120, 8400, 1215, 375),
      ctl::button("command52", QStringLiteral("Salva"), 1440, 8400, 1215, 375),
      ctl::button("command1", QStringLiteral("Chiudi"), 13800, 8400, 1215, 375),

      page(0, ctl::picture("Picture1", 0, 0, 14900, 7400)),
  };
  // The cover and the entry strips have tables of their own, appended here so that the Form
  // constructor gets a single one.
  const ControlTable cover = coverControls();
  table.insert(table.end(), cover.begin(), cover.end());
  const ControlTable entry = entryControls();
  table.insert(table.end(), entry.begin(), entry.end());
  addVatCodeBoxes(table);

  const QString load = QStringLiteral("Carica dati");
  const QString loadNotes = QStringLiteral("Carica dati ");
  const QString remove = QStringLiteral("Elimina riga");
  const QString manual = QStringLiteral("Inserimento dati manuale");
  // A full-height list starts at 120 and ends at 6720, which leaves 180 above the buttons at 6900.
  // The lists on tabs 6, 7 and 8 are shorter to leave room for the entry strips: one of height
  // 3600 ends at 3720, well above its buttons at 6360.
  constexpr int ListHeight = 6600, Buttons = 6900;
  table.insert(table.end(), {
      listView("XPLV1", 2, ListHeight),
      button(2, "command2", load, 120, Buttons, 1455),
      button(2, "command3", remove, 1680, Buttons, 1455),
      button(2, "command4", manual, 3240, Buttons, 2655),
      button(2, "command5", QStringLiteral("Inserisci manualmente dati noleggio alle righe selezionate"), 6000,
             Buttons, 5895),

      listView("FXPLV1", 3, ListHeight),
      button(3, "command10", load, 120, Buttons, 1455),
      button(3, "XPButton205", remove, 1680, Buttons, 1455),
      button(3, "XPButton206", manual, 3240, Buttons, 2655),

      listView("XPLV2", 4, ListHeight),
      button(4, "XPButton204", loadNotes, 120, Buttons, 1455),
      button(4, "command11", remove, 1680, Buttons, 1455),
      button(4, "command12", manual, 3240, Buttons, 2655),

      listView("XPLV6", 5, ListHeight),
      button(5, "XPButton202", loadNotes, 120, Buttons, 1455),
      button(5, "XPButton203", remove, 1680, Buttons, 1455),
      button(5, "XPButton207", manual, 3240, Buttons, 2655),

      listView("XPLV7", 6, 4800),
      button(6, "XPButton2013", QStringLiteral("Inserisci"), 120, Buttons, 1455).tabIndex(5),
      button(6, "XPButton2014", remove, 1680, Buttons, 1455).tabIndex(6),

      listView("XPLV8", 7, 3600),
      button(7, "XPButton2016", QStringLiteral("Inserisci"), 10320, 6360, 1455).tabIndex(15),
      button(7, "XPButton2017", remove, 11880, 6360, 1455).tabIndex(16),

      listView("XPLV9", 8, 3600),
      button(8, "XPButton209", QStringLiteral("Inserisci"), 10320, 6360, 1455).tabIndex(15),
      button(8, "XPButton210", remove, 11880, 6360, 1455).tabIndex(16),

      button(9, "Command50", QStringLiteral("Generazione file"), 120, 240, 2655),
      page(9, ctl::label("Label5", QString(), 120, 780, 14600, 255).hidden()),
      page(9, ctl::label("Label1(97)", QStringLiteral("File comunicazione da stampare (deve essere prima generato)"),
                         120, 1500, 7000, 255)),
      button(9, "XPButton2028", QStringLiteral("Sfoglia"), 120, 1860, 1455),
      page(9, ctl::label("Label999", QString(), 1680, 1920, 13000, 255)),
      button(9, "XXButton", QStringLiteral("Stampa"), 120, 2460, 1455),
      page(9, ctl::check("Check999", QStringLiteral("Anteprima di stampa "), 1680, 2520, 2895, 255)),

      page(GuideTab, ctl::richText("Text1ww", 0, 0, 14900, 7400).readOnly().font(FixedFontFamily, 9)),
  });
  return table;
}

// Makes `child` fill its tab page, whatever room the tab strip leaves it.
void fillPage(QWidget* child) {
  // The parent is the tab page, so this can run only once the Form constructor has made the
  // controls. The layout takes over the child's geometry, and the size given in the table no
  // longer counts.
  QWidget* page = child->parentWidget();
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(child);
}

} // namespace

QString listViewName(Quadro quadro) { return QString::fromLatin1(placeOf(quadro).view); }

// The Form base is built first and creates the controls, which is why the body can look them up by
// name at once.
ELENCO::ELENCO() : Form(elencoSpec(), elencoControls()), cover_(*this) {
  for (Quadro quadro : AllQuadri) {
    lists_[size_t(quadro)] = std::make_unique<WorkingList>(quadro);
    const ListPlace& place = placeOf(quadro);
    // The view gets a bare pointer while lists_ stays the owner, so a list must not be replaced in
    // lists_ without telling its view.
    view(quadro)->showList(lists_[size_t(quadro)].get(), place.severalRows);
    onClick(QString::fromLatin1(place.deleteButton), [this, quadro] { DeleteSelectedRow(quadro); });
  }
  fillPage(control("Picture1"));
  fillPage(control("Text1ww"));

  for (const QString& box : vatCodeBoxNames())
    onKeyDown(box, [this](KeyEvent& key) {
      // Other keys go on to the box as usual. Index -1 means no code, which vatCodeChoices()
      // reports as an empty string; key.name tells which box was hit, so one handler serves them
      // all.
      if (key.key != Qt::Key_Delete) return;
      control<QComboBox>(key.name)->setCurrentIndex(-1);
      key.consumed = true;
    });
  setUpCoverRules();
  setUpEntryRules();
  setUpGatherings();
  setUpPrint();
  const std::pair<const char*, ManualList> manualEntries[] = {{"command4", ManualList::IssuedInvoices},
                                                              {"XPButton206", ManualList::ReceivedInvoices},
                                                              {"command12", ManualList::IssuedNotes},
                                                              {"XPButton207", ManualList::ReceivedNotes}};
  // The handler copies the value through `list = manualList`, because a structured binding cannot
  // be captured directly in C++17 and the array is gone when the constructor returns.
  for (const auto& [button, manualList] : manualEntries)
    onClick(QString::fromLatin1(button), [this, list = manualList] {
      // The dialog hands over its row together with itself and the control to focus, and gets back
      // whether the row was appended. A refusal can thus be shown over the dialog, not over this
      // window.
      openManualEntry(list, [this](Quadro quadro, const WorkingRow& row, Form& dialog, const QString& focus) {
        return appendCheckedRow(quadro, row, dialog, focus);
      });
    });
  onClick("command51", [this] { LoadSpesometroWork(); });
  onClick("command52", [this] { SaveSpesometroWork(); });
  onClick("Command50", [this] { WriteSpesometroFile(); });
  onClick("command1", [this] { unload(); });
}

ELENCO::~ELENCO() = default;

// Gives nullptr also when the window found under that name is not an ELENCO, as qobject_cast
// checks the class.
ELENCO* ELENCO::openWindow() { return qobject_cast<ELENCO*>(findOpenWindow(QString::fromLatin1(WindowName))); }

// The const covers the window only: the list returned can be changed, as DeleteSelectedRow() does.
// The index is Quadro's value, so the seven places of lists_ must cover all the quadri.
WorkingList& ELENCO::list(Quadro quadro) const { return *lists_[size_t(quadro)]; }

WorkingListView* ELENCO::view(Quadro quadro) const { return control<WorkingListView>(listViewName(quadro)); }

QList<int> ELENCO::selectedRows(Quadro quadro) const { return view(quadro)->selectedRowNumbers(); }

// Reads the boxes in the order of vatCodeBoxNames(), the order in which showCover() puts saved
// positions back. Changing that order would move saved choices to other boxes.
VatCodeChoices ELENCO::vatCodeChoices() const {
  VatCodeChoices choices;
  const QStringList& boxes = vatCodeBoxNames();
  for (int i = 0; i < VatCodeChoices::BoxCount; ++i) {
    const auto* box = control<QComboBox>(boxes[i]);
    choices.positions[size_t(i)] = box->currentIndex();
    // The text is taken only with an entry selected, so position -1 and an empty code go together.
    choices.codes[size_t(i)] = box->currentIndex() < 0 ? QString() : box->currentText();
  }
  return choices;
}

void ELENCO::load() {
  if (ThemeIndex > 0) {
    ApplyWindowTheme(control("TabPro1"));
    ApplyWindowTheme(control("Picture1"));
    applyTabStripColour(control<QTabWidget>(Tabs), ThemeIndex, StripPalette);
  }
  // Must come before prefillCoverCompany() and checkYear(): the file label and the year test both
  // read text10, not WorkYear.
  setText("text10", WorkYear);
  setUpLists();
  if (!fillVatCodeBoxes()) {
    unload();  // the failed read was reported; boxes without every code would exclude wrongly
    return;
  }
  // The window opens on the guide, whatever page the strip would show first.
  control<QTabWidget>(Tabs)->setCurrentIndex(GuideTab);
  control<QTextEdit>("Text1ww")->setPlainText(spesometroGuideText());
  prefillCoverLists();
  fillRentalLists();
  prefillCoverCompany();
  setChecked("Check999", true);
  // Last, so that a refused year finds the window already filled and only has to lock it.
  checkYear();
}

// The columns are set on the list before its view is told to apply them; the two calls must keep
// this order.
void ELENCO::setUpLists() {
  for (Quadro quadro : AllQuadri) {
    SetUpListColumns(list(quadro));
    view(quadro)->applyColumns();
  }
}

// Reads the codes once and gives every box the same entries. A failed read returns false before
// any box is touched, while a read that finds no codes still counts as success and leaves the
// boxes empty.
bool ELENCO::fillVatCodeBoxes() {
  const std::optional<QStringList> items = readVatCodeItems();
  if (!items) return false;
  for (const QString& name : vatCodeBoxNames()) {
    auto* box = control<QComboBox>(name);
    box->addItems(*items);
    // Qt selects the first entry when items are added to an empty combo box. Without this line
    // every box would start with a code chosen, and the exclusion boxes would leave out entries
    // nobody asked to exclude.
    box->setCurrentIndex(-1);
  }
  return true;
}

// On a year the edition does not fit, disabling the strip also disables everything on its pages,
// as Qt does for child widgets. "Chiudi" lies outside the strip and stays usable. The state is set
// before the message, so isRefused() already answers true while it shows.
void ELENCO::checkYear() {
  if (editionFitsYear(SpesometroYear, text("text10"))) return;
  refused_ = true;
  control(Tabs)->setEnabled(false);
  ShowMessage(YearRefusal, 48, QStringLiteral("Attenzione"));
}

// The question comes before the selection is looked at, so a yes with nothing selected changes
// nothing. One row goes at a time, the topmost: with the second and fifth rows selected, the
// second is removed.
void ELENCO::DeleteSelectedRow(Quadro quadro) {
  if (ShowMessage(DeleteQuestion, 292, QStringLiteral("Attenzione")) != AnswerYes) return;
  const QList<int> selected = selectedRows(quadro);
  if (!selected.isEmpty()) list(quadro).remove(selected.first());
}

} // namespace zenfo
