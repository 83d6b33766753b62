// Field bindings: a window says once which control holds which member of its entry struct, and
// reads, shows and clears them all through that one declaration.
//
//   fields_.text("text1", &PaymentTermsEntry::description)
//       .check("Check3", &PaymentTermsEntry::descriptionOnly)
//       .options({"rate0", "rate1", "rate2"}, &PaymentTermsEntry::instalments, {0, 1, 2}, -1);
//   registerPaymentTerms(fields_.read());
//
// A member may also be reached through a function, for a member of a member:
//   .text("Text716", [](PartyEntry& e) -> QString& { return e.foreign.taxId; })
//
// Each binding is checked as it is declared, in the window's constructor: a control name the
// window does not have, or a control of a kind the binding cannot hold, is a defect of the window
// (ReportFormDefect), never a binding that silently does nothing.
//
// What each kind does:
//   text       line edits, labels and combos the operator types in: the text as shown
//   date       a date field, "dd/mm/yyyy": the blank mask and blanks read as empty
//   amount     an amount field, as Currency; clear leaves it blank
//   wholeNumber a text field holding a whole number, as int: blank, a text that is no number and
//              a number too large for an int all read as 0; clear leaves it blank
//   check      a check box
//   options    the option buttons of one group, each standing for a value; reading with none
//              checked gives `none`, showing a value no option stands for leaves the group as it
//              is, clear leaves none checked
//   comboItem  a combo's item of that text: showing a text the combo lacks selects none
//   richText   a rich text box, as HTML
//   amountText an amount field's text as shown, for an entry that keeps amounts as typed
//   amountLabel a label showing an amount, "1.234,56", and nothing for 0
//   visible    a label or picture shown while a flag is set (a mark standing for yes); clear hides it
//
// A window family whose members lack some controls (a purchase window has no split-payment box)
// marks the binding that may find none: `fields_.optional().check("Check9", &Entry::split)`. The
// mark holds for the next binding only. With its control absent that binding does nothing, and
// reading leaves the member as in the entry given; a control present but of the wrong kind is
// still a defect.
//
// A repeated group (the lines of a journal, rows of rates or due dates) binds a row of controls
// to a row struct and the rows to an array or a vector of them. Row i's controls are declared as
// a window's fields are, by a function given the row's bindings and i:
//
//   fields_.rows(&JournalEntry::lines, lineCount, [](FieldBindings<JournalLine>& row, int i) {
//     row.text(QStringLiteral("controp(%1)").arg(i), &JournalLine::account)
//         .amountText(QStringLiteral("imponibile(%1)").arg(i), &JournalLine::taxableText);
//   });
//
// Reading fills the rows the controls have (a vector grows to them; rows past the controls stay
// as they are); showing fills the controls from the rows there are and clears the rows of
// controls past the value's last row; clear clears every row.
#pragma once

#include "common/currency.h"
#include "common/ui/forms/control_table.h"
#include "common/ui/forms/form.h"
#include "common/ui/forms/form_defects.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace zenfo {

// What the bindings do with the controls, one function per kind, whatever the entry.
namespace binding {

// False, with the defect reported, when `name` is no control of `form` or none of `kinds`.
bool isBindable(const Form& form, const QString& name, std::initializer_list<ControlKind> kinds, const char* binding);

// A combo bound as text must take typing; a list combo is bound by its item (comboItem).
bool isTypedCombo(const Form& form, const QString& name);

QString readText(const Form& form, const QString& name);
void showText(Form& form, const QString& name, const QString& text);
void clearText(Form& form, const QString& name);
QString readDate(const Form& form, const QString& name);
Currency readAmount(const Form& form, const QString& name);
void showAmount(Form& form, const QString& name, Currency value);
void clearAmount(Form& form, const QString& name);
int readWholeNumber(const Form& form, const QString& name);
void showWholeNumber(Form& form, const QString& name, int value);
bool readCheck(const Form& form, const QString& name);
void showCheck(Form& form, const QString& name, bool checked);
QString readComboItem(const Form& form, const QString& name);
void showComboItem(Form& form, const QString& name, const QString& item);
QString readRichText(const Form& form, const QString& name);
void showRichText(Form& form, const QString& name, const QString& html);
void clearRichText(Form& form, const QString& name);
Currency readAmountLabel(const Form& form, const QString& name);
void showAmountLabel(Form& form, const QString& name, Currency value);
bool readVisible(const Form& form, const QString& name);
void showVisible(Form& form, const QString& name, bool visible);

} // namespace binding

// An option group: its option buttons in the order of the values they stand for.
// The index of the option checked, -1 when none is.
int checkedOption(const Form& form, const QStringList& options);
// Checks the option at `index`; an index out of the group changes nothing.
void checkOption(Form& form, const QStringList& options, int index);
// Leaves no option checked, which the operator cannot do by clicking.
void clearOptions(Form& form, const QStringList& options);

template <class Entry>
class FieldBindings {
 public:
  template <class T>
  using Access = std::function<T&(Entry&)>;

  explicit FieldBindings(Form& form) : form_(form) {}
  FieldBindings(const FieldBindings&) = delete;
  FieldBindings& operator=(const FieldBindings&) = delete;

  // The next binding is skipped, silently, when its control is not in the window.
  FieldBindings& optional() {
    optional_ = true;
    return *this;
  }

  FieldBindings& text(const QString& name, Access<QString> member) {
    using enum ControlKind;
    if (bindable(name, {Text, MaskedText, DateField, Label, ComboBox}, "text") &&
        binding::isTypedCombo(form_, name))
      bindValue(name, std::move(member), binding::readText, binding::showText, QString());
    return *this;
  }

  FieldBindings& date(const QString& name, Access<QString> member) {
    using enum ControlKind;
    if (bindable(name, {Text, MaskedText, DateField}, "date"))
      bindValue(name, std::move(member), binding::readDate, binding::showText, QString());
    return *this;
  }

  FieldBindings& amount(const QString& name, Access<Currency> member) {
    if (bindable(name, {ControlKind::Amount}, "amount"))
      bindValue(name, std::move(member), binding::readAmount, binding::showAmount, binding::clearAmount);
    return *this;
  }

  FieldBindings& wholeNumber(const QString& name, Access<int> member) {
    using enum ControlKind;
    if (bindable(name, {Text, MaskedText}, "wholeNumber"))
      bindValue(name, std::move(member), binding::readWholeNumber, binding::showWholeNumber, binding::clearText);
    return *this;
  }

  FieldBindings& check(const QString& name, Access<bool> member) {
    if (bindable(name, {ControlKind::CheckBox}, "check"))
      bindValue(name, std::move(member), binding::readCheck, binding::showCheck, false);
    return *this;
  }

  // `values[i]` is the value of `options[i]`. With an accessor in place of a member pointer the
  // value type is named: options<bool>({...}, [](Entry& e) -> bool& { ... }, {false, true}, false).
  template <class V>
  FieldBindings& options(const QStringList& options, V Entry::*member, const QList<std::type_identity_t<V>>& values,
                         const std::type_identity_t<V>& none) {
    return this->options<V>(options, Access<V>(member), values, none);
  }
  template <class V>
  FieldBindings& options(const QStringList& options, std::type_identity_t<Access<V>> member,
                         const QList<std::type_identity_t<V>>& values, const std::type_identity_t<V>& none) {
    if (std::exchange(optional_, false) &&
        std::none_of(options.begin(), options.end(), [&](const QString& name) { return form_.controlSpec(name); }))
      return *this;
    bool bound = true;
    if (options.isEmpty() || options.size() != values.size()) {
      reportFormDefect(form_, QStringLiteral("options binding %1: one value to each option").arg(options.join(u',')));
      bound = false;
    }
    for (const QString& name : options)
      bound = binding::isBindable(form_, name, {ControlKind::OptionButton}, "options") && bound;
    if (bound)
      add(
          [=](const Form& f, Entry& e) {
            const int i = checkedOption(f, options);
            member(e) = i < 0 ? none : values[i];
          },
          [=](Form& f, Entry& e) { checkOption(f, options, int(values.indexOf(member(e)))); },
          [=](Form& f) { clearOptions(f, options); });
    return *this;
  }

  FieldBindings& comboItem(const QString& name, Access<QString> member) {
    if (bindable(name, {ControlKind::ComboBox}, "comboItem"))
      bindValue(name, std::move(member), binding::readComboItem, binding::showComboItem, QString());
    return *this;
  }

  FieldBindings& richText(const QString& name, Access<QString> member) {
    if (bindable(name, {ControlKind::RichText}, "richText"))
      bindValue(name, std::move(member), binding::readRichText, binding::showRichText, binding::clearRichText);
    return *this;
  }

  FieldBindings& amountText(const QString& name, Access<QString> member) {
    if (bindable(name, {ControlKind::Amount}, "amountText"))
      bindValue(name, std::move(member), binding::readText, binding::showText, QString());
    return *this;
  }

  FieldBindings& amountLabel(const QString& name, Access<Currency> member) {
    if (bindable(name, {ControlKind::Label}, "amountLabel"))
      bindValue(name, std::move(member), binding::readAmountLabel, binding::showAmountLabel, Currency{});
    return *this;
  }

  FieldBindings& visible(const QString& name, Access<bool> member) {
    using enum ControlKind;
    if (bindable(name, {Label, Picture}, "visible"))
      bindValue(name, std::move(member), binding::readVisible, binding::showVisible, false);
    return *this;
  }

  // `reach` is a member pointer or a function from the entry to its rows; `bindRow` is called
  // once for each of the `count` rows of controls, with that row's bindings and its index.
  template <class Reach, class BindRow>
  FieldBindings& rows(Reach reach, int count, BindRow bindRow) {
    using Rows = std::remove_cvref_t<std::invoke_result_t<Reach&, Entry&>>;
    using Row = typename Rows::value_type;
    optional_ = false;  // a repeated group is the window's own, never a member's control
    constexpr bool growable = requires(Rows r) { r.resize(std::size_t{}); };
    if constexpr (!growable) {
      if (std::size_t(count) > Rows{}.size()) {
        reportFormDefect(form_, QStringLiteral("rows binding of %1 rows of controls to %2 rows").arg(count).arg(Rows{}.size()));
        count = int(Rows{}.size());
      }
    }
    auto bound = std::make_shared<std::vector<std::unique_ptr<FieldBindings<Row>>>>();
    for (int i = 0; i < count; ++i) {
      bound->push_back(std::make_unique<FieldBindings<Row>>(form_));
      bindRow(*bound->back(), i);
    }
    Access<Rows> member = reach;
    add(
        [=](const Form&, Entry& e) {
          Rows& rows = member(e);
          if constexpr (growable)
            if (std::size_t(rows.size()) < bound->size()) rows.resize(bound->size());
          for (std::size_t i = 0; i < bound->size(); ++i) rows[i] = (*bound)[i]->read(rows[i]);
        },
        [=](Form&, Entry& e) {
          const Rows& rows = member(e);
          for (std::size_t i = 0; i < bound->size(); ++i)
            if (i < std::size_t(rows.size()))
              (*bound)[i]->show(rows[i]);
            else
              (*bound)[i]->clear();
        },
        [=](Form&) {
          for (const auto& row : *bound) row->clear();
        });
    return *this;
  }

  // The bound members as the controls hold them; the others as in `entry`.
  Entry read(Entry entry = Entry{}) const {
    for (const Bound& b : bound_) b.read(form_, entry);
    return entry;
  }
  void show(const Entry& entry) const {
    Entry copy = entry;  // the accessors hand out references; showing changes nothing
    for (const Bound& b : bound_) b.show(form_, copy);
  }
  void clear() const {
    for (const Bound& b : bound_) b.clear(form_);
  }

 private:
  // Whether `name` is a control of one of `kinds`; an absent control of an optional binding is
  // no defect.
  bool bindable(const QString& name, std::initializer_list<ControlKind> kinds, const char* binding) {
    if (std::exchange(optional_, false) && !form_.controlSpec(name)) return false;
    return binding::isBindable(form_, name, kinds, binding);
  }

  struct Bound {
    std::function<void(const Form&, Entry&)> read;
    std::function<void(Form&, Entry&)> show;
    std::function<void(Form&)> clear;
  };

  // One control holding one member: `cleared` is the value clear shows, or the function that
  // clears the control.
  template <class T, class Read, class Show, class Cleared>
  void bindValue(const QString& name, Access<T> member, Read read, Show show, Cleared cleared) {
    std::function<void(Form&)> clear;
    if constexpr (std::is_invocable_v<Cleared, Form&, const QString&>)
      clear = [=](Form& f) { cleared(f, name); };
    else
      clear = [=](Form& f) { show(f, name, cleared); };
    add([=](const Form& f, Entry& e) { member(e) = read(f, name); }, [=](Form& f, Entry& e) { show(f, name, member(e)); },
        std::move(clear));
  }

  void add(std::function<void(const Form&, Entry&)> read, std::function<void(Form&, Entry&)> show,
           std::function<void(Form&)> clear) {
    bound_.push_back({std::move(read), std::move(show), std::move(clear)});
  }

  Form& form_;
  std::vector<Bound> bound_;
  bool optional_ = false;
};

} // namespace zenfo
