/*
 * Carries values between a window's controls and the entry structs bound to them, with a read and
 * show function for most kinds of binding and a clear function where showing an empty value would
 * not do. FieldBindings calls isBindable as a binding is declared and stores these functions only
 * if it passes, so the typed control lookups further down use their pointer without a null check.
 * Nothing is cached here: each read asks the control again, and each show writes straight to it.
 * The option group functions work on button positions, which FieldBindings turns into values and
 * back.
 */
#include "common/ui/forms/field_bindings.h"

#include "common/dates.h"
#include "common/numbers.h"
#include "common/ui/forms/amount_field.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTextEdit>

namespace zenfo {

namespace binding {

namespace {

// The wording serves defect messages alone. A kind with no case of its own, such as Picture, is
// reported by its enum number.
QString kindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label: return QStringLiteral("label");
    case ControlKind::Text: return QStringLiteral("text field");
    case ControlKind::MaskedText: return QStringLiteral("masked field");
    case ControlKind::DateField: return QStringLiteral("date field");
    case ControlKind::Amount: return QStringLiteral("amount field");
    case ControlKind::CheckBox: return QStringLiteral("check box");
    case ControlKind::OptionButton: return QStringLiteral("option button");
    case ControlKind::ComboBox: return QStringLiteral("combo");
    case ControlKind::RichText: return QStringLiteral("rich text box");
    default: return QStringLiteral("control of kind %1").arg(int(kind));
  }
}

} // namespace

bool isBindable(const Form& form, const QString& name, std::initializer_list<ControlKind> kinds, const char* binding) {
  const ControlSpec* spec = form.controlSpec(name);
  if (!spec) {
    reportFormDefect(form, QStringLiteral("%1 binding to \"%2\", which is no control of the window")
                               .arg(QLatin1String(binding), name));
    return false;
  }
  // A control needs to match just one of the kinds, so a text binding can take a label as well as
  // a line edit.
  for (ControlKind kind : kinds)
    if (spec->kind == kind) return true;
  reportFormDefect(form, QStringLiteral("%1 binding to \"%2\", a %3").arg(QLatin1String(binding), name, kindName(spec->kind)));
  return false;
}

// Must run after isBindable has accepted the name, because the spec is used without a null check.
// Kinds other than a combo pass at once.
bool isTypedCombo(const Form& form, const QString& name) {
  const ControlSpec* spec = form.controlSpec(name);
  if (spec->kind != ControlKind::ComboBox || spec->editableValue) return true;
  reportFormDefect(form, QStringLiteral("text binding to \"%1\", a combo the operator cannot type in").arg(name));
  return false;
}

QString readText(const Form& form, const QString& name) { return form.text(name); }

void showText(Form& form, const QString& name, const QString& text) { form.setText(name, text); }

void clearText(Form& form, const QString& name) { form.setText(name, QString()); }

// Form::text returns a masked field's display text, blanks of the mask included, so the text goes
// through typedDateOrEmpty before it reaches the entry.
QString readDate(const Form& form, const QString& name) { return typedDateOrEmpty(form.text(name)); }

Currency readAmount(const Form& form, const QString& name) { return form.control<AmountField>(name)->value(); }

void showAmount(Form& form, const QString& name, Currency value) { form.control<AmountField>(name)->setValue(value); }

void clearAmount(Form& form, const QString& name) { form.control<AmountField>(name)->clear(); }

// Spaces around the digits are allowed; anything else that is no int, a sign aside, is 0.
int readWholeNumber(const Form& form, const QString& name) { return form.text(name).toInt(); }

// 0 is shown as "0", not as a blank. That is why a wholeNumber binding clears through clearText:
// no int would leave the field empty.
void showWholeNumber(Form& form, const QString& name, int value) { form.setText(name, QString::number(value)); }

// A blank label is the 0 it stands for; so is a text that reads as no amount.
Currency readAmountLabel(const Form& form, const QString& name) {
  Currency value;
  // After a failed parse a fresh Currency is returned, so whatever value holds by then is not
  // used.
  return parseAmount(form.text(name), value) ? value : Currency();
}

void showAmountLabel(Form& form, const QString& name, Currency value) {
  form.setText(name, value.isZero() ? QString() : formatAmount(value));
}

bool readCheck(const Form& form, const QString& name) { return form.isChecked(name); }

void showCheck(Form& form, const QString& name, bool checked) { form.setChecked(name, checked); }

// Hidden is what the window said, whether or not the window itself is shown yet.
bool readVisible(const Form& form, const QString& name) { return !form.control(name)->isHidden(); }

void showVisible(Form& form, const QString& name, bool visible) { form.control(name)->setVisible(visible); }

QString readComboItem(const Form& form, const QString& name) { return form.text(name); }

void showComboItem(Form& form, const QString& name, const QString& item) {
  auto* combo = form.control<QComboBox>(name);
  // The match is exact and case-sensitive, so "Rome" does not select "ROME". A text that is not
  // found gives -1, the same as an empty one.
  combo->setCurrentIndex(item.isEmpty() ? -1 : combo->findText(item, Qt::MatchExactly | Qt::MatchCaseSensitive));
  // An editable combo can hold text that belongs to no item, so its edit field is emptied too.
  if (combo->currentIndex() < 0 && combo->isEditable()) combo->setEditText(QString());
}

QString readRichText(const Form& form, const QString& name) {
  // A box with no text is stored as an empty field, not as a whole document that says nothing.
  const auto* edit = form.control<QTextEdit>(name);
  return edit->document()->isEmpty() ? QString() : edit->toHtml();
}

void showRichText(Form& form, const QString& name, const QString& html) {
  form.control<QTextEdit>(name)->setHtml(html);
}

void clearRichText(Form& form, const QString& name) { form.control<QTextEdit>(name)->clear(); }

} // namespace binding

int checkedOption(const Form& form, const QStringList& options) {
  for (int i = 0; i < options.size(); ++i)
    if (form.isChecked(options[i])) return i;
  return -1;
}

void checkOption(Form& form, const QStringList& options, int index) {
  // The index may come from a value lookup: with values {0, 1, 2}, a member of 7 gives -1 and the
  // group keeps its choice.
  if (index >= 0 && index < options.size()) form.setChecked(options[index], true);
}

void clearOptions(Form& form, const QStringList& options) {
  for (const QString& name : options) {
    auto* option = form.control<QRadioButton>(name);
    if (!option) continue;
    // Qt ignores unchecking the checked button of an exclusive group, so exclusivity is lifted for
    // the change and restored after it, letting the next click choose one option again.
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
  }
}

} // namespace zenfo
