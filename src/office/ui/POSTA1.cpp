/*
 * Lets the operator write one message, choose customers or suppliers from a list, and hand a
 * separate e-mail to the mail program for each selected row. The option buttons fill the list
 * through ListMailRecipients, which keeps each address in its item's data. SendSelectedEmails
 * reads the addresses back from there and calls SendEmail, which takes subject, text and
 * attachment from the controls each time. The window stays open after sending, with its selection
 * as it was.
 */
#include "office/ui/POSTA1.h"

#include "common/fixed_font.h"
#include "common/hourglass.h"
#include "common/message.h"
#include "common/report/report_settings.h"
#include "office/mail_handover.h"
#include "office/party_contacts.h"
#include "office/ui/notes_window_support.h"
#include "common/ui/open_file_dialog.h"
#include "shell/shell_hooks.h"

#include <QListWidget>
#include <QTabWidget>
#include <QTextEdit>

namespace zenfo {

namespace {

// Each entry keeps its whole address apart from the text it shows.
constexpr int AddressRole = Qt::UserRole;

FormSpec posta1Spec() {
  FormSpec spec;
  spec.name = POSTA1::WindowName;
  spec.caption = QStringLiteral("Invio Email");
  spec.width = 9000;
  spec.height = 6720;
  return spec;
}

ControlTable posta1Controls() {
  return {
      ctl::tabs("TabPro1", {QStringLiteral("Testo"), QStringLiteral("Nominativi")}, 120, 120, 8760, 5880),
      ctl::label("Label1", QStringLiteral("Oggetto email"), 120, 120, 2535, 255).onTab("TabPro1", 0),
      ctl::text("text9", 120, 390, 8400, 315).font(FixedFontFamily, 9).onTab("TabPro1", 0).tabIndex(0),
      ctl::label("Label2", QStringLiteral("Testo email"), 120, 840, 2535, 255).onTab("TabPro1", 0),
      ctl::richText("TextBox1", 120, 1110, 8400, 3135).onTab("TabPro1", 0).tabIndex(1),
      ctl::check("Check9", QStringLiteral("Un'email alla volta"), 120, 4380, 2895, 255).onTab("TabPro1", 0).tabIndex(2),
      ctl::check("Check1", QStringLiteral("Allegato:"), 120, 4800, 1215, 255).onTab("TabPro1", 0).tabIndex(3),
      ctl::text("text10", 1440, 4770, 6585, 315).font(FixedFontFamily, 9).onTab("TabPro1", 0).tabIndex(4),
      ctl::button("command6", QStringLiteral("..."), 8100, 4770, 420, 315).onTab("TabPro1", 0).tabIndex(5),
      ctl::option("Option1", QStringLiteral("Clienti"), 120, 120, 1335, 255).onTab("TabPro1", 1).tabIndex(6),
      ctl::option("Option2", QStringLiteral("Fornitori"), 1560, 120, 1335, 255).onTab("TabPro1", 1).tabIndex(7),
      ctl::label("Label3", QStringLiteral("  Nominativo                     Email"), 120, 480, 8400, 255)
          .font(FixedFontFamily, 9).onTab("TabPro1", 1),
      ctl::list("List1", 120, 750, 8400, 3975).font(FixedFontFamily, 9).onTab("TabPro1", 1).tabIndex(8),
      ctl::button("Command3", QStringLiteral("Deseleziona tutto"), 120, 4830, 2175, 375).onTab("TabPro1", 1).tabIndex(9),
      ctl::button("command1", QStringLiteral("Invia"), 2520, 6180, 1695, 375).tabIndex(10),
      ctl::button("Command2", QStringLiteral("&Annulla"), 4785, 6180, 1695, 375).tabIndex(11),
  };
}

// The strip's colour under each theme.
QColor themeStripColour(int theme) {
  // A theme other than 1 to 3 gives an invalid colour, which load takes to mean that the tab
  // control keeps its own.
  switch (theme) {
    case 1: return QColor(0xD7, 0xF0, 0xF7);
    case 2: return QColor(0xBD, 0xD3, 0xFF);
    case 3: return QColor(0xE0, 0xE0, 0xE0);
    default: return QColor();
  }
}

} // namespace

POSTA1::POSTA1() : Form(posta1Spec(), posta1Controls()) {
  auto* list = control<QListWidget>("List1");
  // In this mode a click switches one row and leaves the others selected, so several recipients
  // can be gathered without a modifier key.
  list->setSelectionMode(QAbstractItemView::MultiSelection);
  connect(control<QTabWidget>("TabPro1"), &QTabWidget::currentChanged, this, [this](int tab) { showTab(tab); });
  onClick("Option1", [this] {
    // The list is refilled only for the option that is now chosen, so the other one's handler
    // cannot replace it with the wrong kind.
    if (isChecked("Option1")) ListMailRecipients(QStringLiteral("c"));
  });
  onClick("Option2", [this] {
    if (isChecked("Option2")) ListMailRecipients(QStringLiteral("f"));
  });
  onClick("Command3", [this] { ClearRecipientSelection(); });
  onClick("command6", [this] { ChooseAttachment(); });
  onClick("command1", [this] { SendSelectedEmails(); });
  onClick("Command2", [this] { unload(); });
}

void POSTA1::load() {
  if (const QColor strip = themeStripColour(ThemeIndex); strip.isValid())
    setColourRole(*control("TabPro1"), QPalette::Window, strip);
  setChecked("Option1", true);
  // currentChanged reports only later changes of tab, so the first tab's state has to be set here.
  showTab(control<QTabWidget>("TabPro1")->currentIndex());
}

// The controls of the tab not shown take no input until it is shown.
void POSTA1::showTab(int tab) {
  // The page number in each control's spec decides. On tab 1 List1 is enabled and text9 is not.
  // The buttons command1 and Command2 lie outside TabPro1 and are left alone, so sending works
  // from either tab.
  for (const QString& name : controlNames()) {
    const ControlSpec* spec = controlSpec(name);
    if (spec->containerName == QLatin1String("TabPro1")) control(name)->setEnabled(spec->tabPage == tab);
  }
}

// The kind is "c" for customers and "f" for suppliers. The list is emptied first, so selections
// made by hand in the other kind are lost on a switch.
void POSTA1::ListMailRecipients(const QString& kind) {
  auto* list = control<QListWidget>("List1");
  list->clear();
  for (const MailRecipient& recipient : mailRecipients(kind)) {
    // Created with the list as its parent, the item belongs to the list at once. setSelected needs
    // that, because selection is held by the list and not by a loose item.
    auto* item = new QListWidgetItem(recipient.text, list);
    item->setData(AddressRole, recipient.address);
    item->setSelected(recipient.selected);
  }
  // Gives the keyboard a starting row. NoUpdate keeps the selection just set from the recipients;
  // a plain setCurrentRow would also act on the first row's selection.
  if (list->count() > 0) list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void POSTA1::ClearRecipientSelection() { control<QListWidget>("List1")->clearSelection(); }

void POSTA1::ChooseAttachment() {
  // The result replaces whatever text10 held; the operator can also type a path there.
  setText("text10", askOpenFile(QStringLiteral("Inserisci allegato"), QStringLiteral("*.* (*)"), this));
}

void POSTA1::SendSelectedEmails() {
  const Hourglass busy;
  auto* list = control<QListWidget>("List1");
  // Rows are handled in list order, and one without an address is passed over silently. With rows
  // 0, 2 and 5 selected and no address in row 2, two messages are handed over.
  for (int row = 0; row < list->count(); ++row) {
    const QListWidgetItem* item = list->item(row);
    if (!item->isSelected()) continue;
    const QString address = item->data(AddressRole).toString();
    if (address.isEmpty()) continue;
    SendEmail(address);
    // The message box holds the loop until the operator answers, so the mail program gets one
    // e-mail at a time. It follows each message, the last included.
    if (isChecked("Check9")) ShowMessage(QStringLiteral("Premere OK per continuare"), 64, QString());
  }
}

// The parameters are read at each message: a mail program changed meanwhile serves the next.
void POSTA1::SendEmail(const QString& address) {
  const ParamRecord& params = liveParameters();
  // The text goes out as plain text: formatting in TextBox1 is dropped.
  const MailMessage message{address, text("text9"), control<QTextEdit>("TextBox1")->toPlainText(), text("text10")};
  handOverMail(message, params.MailClient, params.MailProgramPath);
}

} // namespace zenfo
