// Name fields: the text fields where the operator names a customer, a supplier, an account (or
// any entry of the chart) or an asset. A window wires such a field with one call in its
// constructor, after the handlers that must see the field's keys first (an Esc that closes the
// window):
//
//   useCustomerNameField(*this, "Text5", NameFieldOptions().whenAccepted([this](const std::string& key) {
//     loadCustomerDefault(key);
//   }));
//   useAccountNameField(*this, "controp(*)");
//   useNameField(*this, "text7", NameKind::GroupOrAccount);
//
// The field then
//   - shows "F5 ricerca facilitata" in the hint line while it has the focus;
//   - on F5 opens the kind's lookup list from the typed text and takes the name chosen there
//     (nothing, after Esc);
//   - with AutoCompleteParam on, completes what is typed, from the third character, to the
//     first name of the kind beginning with it, the completed rest selected (chart kinds only);
//   - on leaving looks the name up exactly: a name that is not there, or one of another kind,
//     beeps, says so and keeps the focus; an empty field passes (the confirm button checks it).
#pragma once

#include "common/lookups/look_up.h"
#include "common/ui/forms/form.h"
#include "common/lookups/name_kinds.h"

#include <functional>
#include <optional>
#include <string>

class QLineEdit;

namespace zenfo {

// What a window adds to a name field's conventions, set as ControlSpec is:
// NameFieldOptions().whenAccepted(...).
struct NameFieldOptions {
  // After the leave check accepted a name that is not empty, with the key of the record found.
  std::function<void(const std::string& key)> onNameAccepted;
  // Once the name chosen in the lookup list (or the empty text) is in the field: for windows
  // that load the record at once instead of when the field is left. It must leave LookupResult
  // as it is, since the field takes it again as the lookup ends.
  std::function<void(const ControlEvent& field)> onLookupDone;
  // False for the fields whose window checks the name elsewhere.
  bool checkOnLeave = true;

  NameFieldOptions& whenAccepted(std::function<void(const std::string& key)> f) {
    onNameAccepted = std::move(f);
    return *this;
  }
  NameFieldOptions& afterLookup(std::function<void(const ControlEvent& field)> f) {
    onLookupDone = std::move(f);
    return *this;
  }
  NameFieldOptions& noLeaveCheck() {
    checkOnLeave = false;
    return *this;
  }
};

void useNameField(Form& form, const QString& field, NameKind kind, NameFieldOptions options = {});

// A name field whose kind follows the window (its customer and supplier options): `kindNow` is
// asked each time the field is used, on F5, on a key and on leaving. With no kind the field is
// a plain text field: F5 keeps the text, nothing is completed and leaving checks nothing.
using NameKindNow = std::function<std::optional<NameKind>()>;
void useNameField(Form& form, const QString& field, NameKindNow kindNow, NameFieldOptions options = {});

inline void useCustomerNameField(Form& form, const QString& field, NameFieldOptions options = {}) {
  useNameField(form, field, NameKind::Customer, std::move(options));
}
inline void useSupplierNameField(Form& form, const QString& field, NameFieldOptions options = {}) {
  useNameField(form, field, NameKind::Supplier, std::move(options));
}
inline void useAccountNameField(Form& form, const QString& field, NameFieldOptions options = {}) {
  useNameField(form, field, NameKind::Account, std::move(options));
}
inline void useAssetNameField(Form& form, const QString& field, NameFieldOptions options = {}) {
  useNameField(form, field, NameKind::Asset, std::move(options));
}

// The three conventions one by one, for a window that wires a field its own way.

// Whether `text` may stay in a field of `kind`: Found when it is empty or the name of an entry of
// the kind (the key of the record found goes into *key, its name as stored into *name), NotFound
// when it names none, Failed when the look-up could not be read (reported: the name is then
// neither taken nor said to be unknown). A chart entry's name (party, account, group) is found in
// any letter case and without the blanks around it, as the party windows find the card
// (findChartNameAnyCase). The asset file is opened for the look-up
// when it is not open.
Lookup CheckNameField(const QString& text, NameKind kind, std::string* key = nullptr, QString* name = nullptr);

// The refusal of `text` in a field of `kind`: a beep and the reason. The leave check says it, and
// so does a confirm button that reads the name again and finds it wanting.
void sayNameRefused(NameKind kind, const QString& text);
// The type-ahead, as the key-press rule of `field`: does nothing unless AutoCompleteParam is on
// and the caret stands at the end of the text.
void AutoCompleteDescription(QLineEdit& field, KeyEvent& key, NameKind kind);

// Shows the kind's lookup list modally (LookupText in, LookupResult out); what Form::onLookup
// runs for a name field.
void showLookupWindow(NameKind kind);

} // namespace zenfo
