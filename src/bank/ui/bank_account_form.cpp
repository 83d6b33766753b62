/*
 * Builds the entry form shared by windows that edit a bank account. A derived window supplies its
 * name, its caption and any controls of its own with the height they need; tabs and buttons are
 * laid out below them and the fields are bound to BankAccountEntry. The first button calls the
 * derived save. testDescription is not hooked up here: the derived window calls it when text1 is
 * left, saying whether the name was changed.
 */
#include "bank/ui/bank_account_form.h"

#include "common/message.h"

#include <QTabWidget>

namespace zenfo {

namespace {

const QString Tabs = QStringLiteral("SSTab1");
constexpr int BankAccountFormWidth = 6720;
constexpr int TabsHeight = 4800;
constexpr int ButtonHeight = 375;

ControlSpec caption(const char* name, const char* text, int left, int top, int width) {
  return ctl::label(name, text, left, top, width, 255).onTab(Tabs, 0);
}
ControlSpec bankAccountField(const char* name, int left, int top, int width, int order) {
  return ctl::text(name, left, top, width, 315).onTab(Tabs, 0).tabIndex(order);
}

FormSpec formSpec(const char* name, const QString& caption, int aboveHeight, Placement placement) {
  FormSpec spec;
  spec.placement = placement;
  spec.name = name;
  spec.caption = caption;
  spec.width = BankAccountFormWidth;
  // Adds up the same steps as formControls and must change with them. With 600 above: 600 + 120 +
  // 4800 + 240 + 375 + 240 = 6375.
  spec.height = aboveHeight + 120 + TabsHeight + 240 + ButtonHeight + 240;
  spec.keypadDecimalAsComma = true;
  return spec;
}

ControlTable formControls(int aboveHeight, const ControlTable& above) {
  // With 600 above, the tabs start at 720 and the buttons at 720 + 4800 + 240 = 5760.
  const int top = aboveHeight + 120;
  const int buttons = top + TabsHeight + 240;
  // The caller's controls come first, and the fields here number their tab order from 1, which
  // leaves 0 free for one control above.
  ControlTable t = above;
  const ControlTable own = {
      ctl::tabs(Tabs, {"Dati", "Note"}, 120, top, BankAccountFormWidth - 240, TabsHeight),
      caption("Label1", "Descrizione", 240, 120, 5895),
      bankAccountField("text1", 240, 360, 5895, 1).maxLength(30),
      caption("Label2", "Indirizzo", 240, 720, 5895),
      bankAccountField("text2", 240, 960, 5895, 2),
      caption("Label3", "Città", 240, 1320, 5895),
      bankAccountField("text3", 240, 1560, 5895, 3),
      caption("Label4", "Numero conto corrente", 240, 1920, 5895),
      bankAccountField("text4", 240, 2160, 5895, 4),
      caption("Label5", "Abi", 240, 2520, 2055),
      bankAccountField("text5", 240, 2760, 2055, 5).digitsOnly(),
      caption("Label6", "Cab", 2520, 2520, 2055),
      bankAccountField("text6", 2520, 2760, 2055, 6).digitsOnly(),
      caption("Label7", "Telefono", 240, 3120, 2895),
      bankAccountField("text7", 240, 3360, 2895, 7),
      caption("Label8", "Fax", 3360, 3120, 2775),
      bankAccountField("text8", 3360, 3360, 2775, 8),
      bankAccountField("text9", 240, 3720, 2895, 9),
      ctl::richText("RichTextBox1", 120, 120, BankAccountFormWidth - 480, TabsHeight - 720).onTab(Tabs, 1).tabIndex(10),
      ctl::button("command1", "&Registra", 1560, buttons, 1455, ButtonHeight).tabIndex(11),
      ctl::button("Command2", "&Annulla", 3720, buttons, 1455, ButtonHeight).tabIndex(12),
  };
  t.insert(t.end(), own.begin(), own.end());
  return t;
}

} // namespace

BankAccountForm::BankAccountForm(const char* name, const QString& caption, int aboveHeight, const ControlTable& above,
                                 Placement placement)
    : Form(formSpec(name, caption, aboveHeight, placement), formControls(aboveHeight, above)), fields_(*this) {
  using E = BankAccountEntry;
  // A new field needs its control in formControls and its binding here; without the binding it is
  // neither shown, read nor cleared.
  fields_.text("text1", &E::name)
      .text("text2", &E::address)
      .text("text3", &E::city)
      .text("text4", &E::accountNumber)
      .text("text5", &E::abi)
      .text("text6", &E::cab)
      .text("text7", &E::phone)
      .text("text8", &E::fax)
      .text("text9", &E::extraLine)
      .richText("RichTextBox1", &E::notes);
  onClick("command1", [this] { save(); });
  onClick("Command2", [this] { unload(); });
}

// Keeps two accounts from taking the same name. An empty or unchanged name is accepted without a
// lookup; a name already found beeps, warns and holds the focus in the field.
LeaveResult BankAccountForm::testDescription(bool renamed) {
  const QString typed = text("text1");
  if (typed.isEmpty() || !renamed) return LeaveResult::Accept;
  switch (findBankAccountName(typed)) {
    case Lookup::NotFound: return LeaveResult::Accept;
    // With the read failed it is not known whether the name is taken, so the operator may not move
    // on.
    case Lookup::Failed: return LeaveResult::KeepFocus;  // the failed read has been said
    case Lookup::Found: break;
  }
  beep();
  ShowMessage(QStringLiteral("Conto corrente già registrato"), 48, QString());
  return LeaveResult::KeepFocus;
}

void BankAccountForm::clearEntry() {
  fields_.clear();
  // text1 is on the first page, and a field on a hidden page cannot take the focus, so the page is
  // turned first.
  control<QTabWidget>(Tabs)->setCurrentIndex(0);
  setFocusTo("text1");
}

} // namespace zenfo
