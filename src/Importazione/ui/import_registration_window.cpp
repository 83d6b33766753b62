#include "Importazione/ui/import_registration_window.h"

#include "Importazione/import_data_access.h"
#include "Importazione/import_run.h"
#include "Importazione/import_values.h"
#include "common/forms/date_field.h"
#include "common/forms/forms.h"
#include "common/forms/outcome_presenter.h"
#include "common/message.h"
#include "masterdata/party_registration.h"
#include "masterdata/party_window.h"
#include "masterdata/payment_terms.h"
#include "shell/CommonDialog1.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QTextEdit>

namespace zenfo::importazione {

namespace {

const QString Tabs = QStringLiteral("TabPro1");
const QString Notes = QStringLiteral("RichTextBox1");
const QString FixedFont = QStringLiteral("Courier New");
constexpr double FixedFontSize = 9.75;
constexpr int Width = 9600;
constexpr int TabsHeight = 4680;
constexpr int ButtonsTop = TabsHeight + 360;

ControlSpec field(const QString& name, int page, int left, int top, int width, int maxLength) {
  return ctl::text(name, left, top, width, 315).onTab(Tabs, page).maxLength(maxLength).font(FixedFont, FixedFontSize);
}

ControlSpec caption(const QString& name, const QString& text, int page, int left, int top, int width) {
  return ctl::label(name, text, left, top, width, 255).onTab(Tabs, page);
}

FormSpec windowSpec(const QString& name, const QString& title) {
  FormSpec spec;
  spec.name = name;
  spec.caption = title;
  spec.width = Width;
  spec.height = ButtonsTop + 600;
  spec.fontSize = 9.75;
  spec.themed = false;
  return spec;
}

ControlTable controls(PartyKind kind) {
  QStringList pages = {QStringLiteral("Anagrafica"), QStringLiteral("Note")};
  if (kind == PartyKind::Supplier) pages << QStringLiteral("Dati per rit. d'acconto");
  ControlTable t = {
      ctl::tabs(Tabs, pages, 120, 120, Width - 240, TabsHeight),
      caption("Label1", "Ragione sociale", 0, 240, 240, 4335),
      field("text1", 0, 240, 480, 4335, 30).tabIndex(1),
      field("text2", 0, 240, 840, 4335, 30).tabIndex(2),
      caption("Label3", "Indirizzo", 0, 240, 1260, 4335),
      field("text3", 0, 240, 1500, 4335, 30).tabIndex(3),
      caption("Label5", "Città", 0, 240, 1920, 3615),
      field("text5", 0, 240, 2160, 3615, 25).tabIndex(4),
      caption("Label6", "Prov.", 0, 3960, 1920, 615),
      field("text6", 0, 3960, 2160, 615, 2).tabIndex(5),
      caption("Label4", "CAP", 0, 240, 2580, 1215),
      field("text4", 0, 240, 2820, 1215, 5).digitsOnly().tabIndex(6),
      caption("Label7", "Partita iva", 0, 4800, 240, 2415),
      field("TEXT7", 0, 4800, 480, 2415, 11).digitsOnly().tabIndex(7),
      caption("Label9", "Codice fiscale", 0, 4800, 840, 2895),
      field("text9", 0, 4800, 1080, 2895, 16).tabIndex(8),
      caption("Label13", "Tel.", 0, 4800, 1440, 2895),
      field("text13", 0, 4800, 1680, 2895, 24).tabIndex(9),
      caption("Label14", "Fax", 0, 4800, 2040, 2895),
      field("text14", 0, 4800, 2280, 2895, 24).tabIndex(10),
      caption("Label30", "Email", 0, 4800, 2640, 4335),
      field("text30", 0, 4800, 2880, 4335, 40).tabIndex(11),
      caption("Label2", "Condizioni di pagamento", 0, 240, 3300, 4335),
      ctl::combo("combo1", 240, 3540, 4335, 315).onTab(Tabs, 0).font(FixedFont, FixedFontSize).tabIndex(12),
      ctl::button("XPButton203", "", 120, 120, 375, 345).onTab(Tabs, 1).noTabStop(),
      ctl::button("XPButton201", "", 600, 120, 375, 345).onTab(Tabs, 1).noTabStop(),
      ctl::button("XPButton202", "", 1080, 120, 375, 345).onTab(Tabs, 1).noTabStop(),
      ctl::button("XPButton204", "", 1560, 120, 375, 345).onTab(Tabs, 1).noTabStop(),
      ctl::richText(Notes, 120, 600, Width - 600, TabsHeight - 1200).onTab(Tabs, 1).tabIndex(13),
      ctl::button("command1", "&Registra", 1320, ButtonsTop, 1455, 375).tabIndex(30),
      ctl::button("Command2", "&Annulla", 4080, ButtonsTop, 1455, 375).tabIndex(31),
      ctl::button("XPButton205", "&Termina", 6840, ButtonsTop, 1455, 375).tabIndex(32),
  };
  if (kind == PartyKind::Customer) return t;
  const ControlTable payee = {
      caption("Label201", "Data di nascita", 2, 240, 240, 1575),
      ctl::text("text201", 240, 480, 1575, 315).onTab(Tabs, 2).font(FixedFont, FixedFontSize).tabIndex(14),
      caption("Label202", "Comune di nascita", 2, 1920, 240, 3615),
      field("text202", 2, 1920, 480, 3615, 25).tabIndex(15),
      caption("Label203", "Prov.", 2, 5640, 240, 615),
      field("text203", 2, 5640, 480, 615, 2).tabIndex(16),
  };
  t.insert(t.end(), payee.begin(), payee.end());
  return t;
}

} // namespace

ImportRegistrationWindow::ImportRegistrationWindow(const QString& name, const QString& title, PartyKind kind)
    : Form(windowSpec(name, title), controls(kind)), kind_(kind), fields_(*this) {
  using E = PartyEntry;
  fields_.text("text1", &E::name)
      .text("text2", &E::nameLine2)
      .text("text3", &E::address)
      .text("text5", &E::city)
      .text("text6", &E::province)
      .text("text4", &E::postCode)
      .text("TEXT7", &E::vatNumber)
      .text("text9", &E::fiscalCode)
      .text("text13", &E::phone)
      .text("text14", &E::fax)
      .text("text30", &E::email)
      .richText(Notes, &E::notes);
  if (kind_ == PartyKind::Supplier) {
    fields_.date("text201", &E::birthDate).text("text202", &E::birthPlace).text("text203", &E::birthProvince);
    useOptionalDateFieldRules(*this, "text201", CheckDateInWideRange);
  }
  onLeave("text1", [this] {
    const Outcome taken = checkNewPartyName(text("text1"));
    if (taken.done()) return LeaveResult::Accept;
    presentOutcome(*this, taken);
    return LeaveResult::KeepFocus;
  });
  for (const char* upper : {"text6", "text9"})
    onLeave(upper, [this, name = QString::fromLatin1(upper)] { setText(name, text(name).toUpper()); });
  wireNotesButtons(*this, Notes, [this] { chooseEditorFont(control<QTextEdit>(Notes)); });
  control<QComboBox>("combo1")->installEventFilter(this);
  onClick("command1", [this] { registerRow(); });
  onClick("Command2", [this] { unload(); });
  onClick("XPButton205",
          [this] { askToEnd(QStringLiteral("Uscire dal programma senza terminare l'importazione dati ?")); });
}

void ImportRegistrationWindow::load() {
  fillPaymentTermsList();
  chooseDefaultTerms();
  PartyEntry entry = importedEntry();
  const QString notes = entry.notes;
  entry.notes.clear();
  fields_.show(entry);
  control<QTextEdit>(Notes)->setPlainText(notes);
}

void ImportRegistrationWindow::fillPaymentTermsList() {
  auto* list = control<QComboBox>("combo1");
  list->clear();
  list->addItems(paymentTermsDescriptions());
  list->setCurrentIndex(-1);
}

void ImportRegistrationWindow::refillPaymentTerms() { fillPaymentTermsList(); }

void ImportRegistrationWindow::chooseDefaultTerms() {
  auto* list = control<QComboBox>("combo1");
  const int index = list->findText(QString::fromUtf8(DefaultPaymentTerms), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index >= 0) list->setCurrentIndex(index);
}

// The list is filled again each time it opens, so terms registered meanwhile show up.
bool ImportRegistrationWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == control("combo1")) {
    const bool opening =
        event->type() == QEvent::MouseButtonPress ||
        (event->type() == QEvent::KeyPress && [&] {
          const auto* key = static_cast<QKeyEvent*>(event);
          return key->key() == Qt::Key_F4 ||
                 ((key->modifiers() & Qt::AltModifier) && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up));
        }());
    if (opening) refillPaymentTerms();
  }
  return Form::eventFilter(watched, event);
}

void ImportRegistrationWindow::registerRow() {
  const bool noTerms = kind_ == PartyKind::Customer ? control<QComboBox>("combo1")->currentIndex() < 0
                                                     : text("combo1").isEmpty();
  if (noTerms) chooseDefaultTerms();
  PartyEntry entry = fields_.read();
  entry.paymentTerms = text("combo1");
  const Outcome outcome = registerParty(entry, kind_, NextYearCopy::Leave);
  if (outcome.refused()) {
    presentOutcome(*this, outcome);
    return;
  }
  // A failed write was reported where it happened; the row stays on screen for another try
  // or for "&Annulla".
  if (outcome.failed()) return;
  unload();
}

void ImportRegistrationWindow::askToEnd(const QString& question) {
  if (ShowMessage(question, 292, QString()) == AnswerYes) endImportRun();
}

bool ImportRegistrationWindow::queryClose() {
  if (ShowMessage(QStringLiteral("Uscire dal programma?"), 292, QString()) != AnswerYes) return false;
  endImportRun();
  return true;
}

} // namespace zenfo::importazione
