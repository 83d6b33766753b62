#include "common/ui/lookups/name_fields.h"

#include "common/data_file_images.h"
#include "common/ui/forms/window_commands.h"
#include "common/globals.h"
#include "common/lookups/name_index.h"
#include "common/message.h"
#include "common/typed_text.h"
#include "common/ui/lookups/ricerca.h"
#include "common/work_session.h"

#include <QLineEdit>
#include <QPointer>
#include <memory>

namespace zenfo {

namespace {

// Where a name field's look-up that could not be read is reported.
constexpr int16_t NameFieldLookupPosition = 66;

void showTyped(QLineEdit& field, const QString& text) {
  field.setText(text);
  field.setCursorPosition(field.text().size());
}

} // namespace

Lookup CheckNameField(const QString& text, NameKind kind, std::string* key, QString* name) {
  if (text.isEmpty()) return Lookup::Found;
  if (isChartKind(kind)) {
    // A name typed in other letters, or with blanks around it, is the entry's name.
    ChartEntry entry;
    const Lookup found = findChartNameAnyCase(text, kind, NameFieldLookupPosition, entry);
    if (found != Lookup::Found) return found;
    if (key) *key = entry.key.toStdString();
    if (name) *name = entry.record.AccountName;
    return Lookup::Found;
  }

  WorkSession session;
  if (!session.useShared<AssetRecord>()) return Lookup::Failed; // the open was reported
  const Read<AssetRecord> asset = findAssetName(text);
  const Lookup found = lookUp(asset, assetNames(), NameFieldLookupPosition);
  if (found != Lookup::Found) return found;
  if (key) *key = asset.key.toStdString();
  if (name) *name = asset.record().AssetDescription;
  return found;
}

void sayNameRefused(NameKind kind, const QString& text) {
  beep();
  ShowMessage(unknownNameMessage(kind, text), 48, QStringLiteral("Errore"));
}

namespace {

// What the type-ahead last showed in a field, and the name it offered there.
const char* const OfferedShown = "zenfoOfferedShown";
const char* const Offered = "zenfoOffered";

} // namespace

void AutoCompleteDescription(QLineEdit& field, KeyEvent& key, NameKind kind) {
  if (!AutoCompleteParam || !isChartKind(kind) || key.text.isEmpty()) return;
  const QString text = field.text();
  const int caret = field.hasSelectedText() ? field.selectionStart() : field.cursorPosition();
  // Inside the text, or over a completed rest that is selected, the key edits as usual: a
  // character typed over the selection replaces it.
  if (caret < text.size()) return;

  const QChar typedChar = key.text.at(0);
  if (typedChar == QLatin1Char('\b')) {
    if (!text.isEmpty()) {
      key.consumed = true;
      showTyped(field, text.chopped(1));
    }
    return;
  }
  // Enter, Esc and the other control characters are no part of a name.
  if (!typedChar.isPrint()) return;
  const QString typed = text + key.text;
  if (field.maxLength() > 0 && typed.size() > field.maxLength()) return;  // the field refuses it
  key.consumed = true;

  const std::optional<QString> completed = typed.size() >= 3 ? completeChartName(typed, offeredKind(kind)) : std::nullopt;
  if (!completed) {
    showTyped(field, typed);
    return;
  }
  // What was typed stays as typed, the rest of the name found after it, selected: the name found
  // may differ from the typed letters in capitals, accents or blanks, and a name typed whole may be
  // another card's own ("rossi" beside "ROSSI"), which the field must keep to reach it.
  const QString rest = nameRestAfter(*completed, typed);
  field.setText(typed + rest);
  field.setSelection(typed.size(), rest.size());
  // Left as offered, the field stands for the name offered ("citta a" completed to "Città Alta"),
  // unless what it shows is a name of its own.
  field.setProperty(OfferedShown, typed + rest);
  field.setProperty(Offered, *completed);
}

void showLookupWindow(NameKind kind) {
  const QString window = lookupWindowName(kind);
  LookupResult.clear();
  openProgramWindow(window);
}

void useNameField(Form& form, const QString& field, NameKind kind, NameFieldOptions options) {
  useNameField(form, field, NameKindNow([kind] { return std::optional<NameKind>(kind); }), std::move(options));
}

void useNameField(Form& form, const QString& field, NameKindNow kindNow, NameFieldOptions options) {
  // The framework puts LookupResult into the field only after the list has closed; a window that
  // acts on the choice at once needs it there first, so the field that took F5 is remembered.
  auto pressed = std::make_shared<ControlEvent>();
  auto pressedField = std::make_shared<QPointer<QLineEdit>>();
  if (options.onLookupDone) {
    form.onKeyDown(field, [pressed, pressedField](KeyEvent& key) {
      if (key.key != Qt::Key_F5) return;
      *pressed = key;
      *pressedField = qobject_cast<QLineEdit*>(key.widget);
    });
  }
  form.onLookup(field, [kindNow, pressed, pressedField, after = options.onLookupDone] {
    const std::optional<NameKind> kind = kindNow();
    if (!kind) {
      LookupResult = LookupText; // no list to choose from: the text stays
      return;
    }
    showLookupWindow(*kind);
    if (!after || !*pressedField) return;
    (*pressedField)->setText(LookupResult);
    after(*pressed);
  });

  form.onKeyPress(field, [kindNow](KeyEvent& key) {
    const std::optional<NameKind> kind = kindNow();
    if (!kind || !isChartKind(*kind)) return;
    if (auto* edit = qobject_cast<QLineEdit*>(key.widget)) AutoCompleteDescription(*edit, key, *kind);
  });

  if (options.checkOnLeave) {
    form.onLeave(field, [kindNow, accepted = options.onNameAccepted](const ControlEvent& event) {
      const std::optional<NameKind> kind = kindNow();
      if (!kind) return LeaveResult::Accept;
      auto* edit = qobject_cast<QLineEdit*>(event.widget);
      QString text = edit ? edit->text() : QString();
      std::string key;
      QString stored;
      Lookup found = CheckNameField(text, *kind, &key, &stored);
      // A completion left as the type-ahead showed it, which is no name itself, is the name it
      // offered.
      if (found == Lookup::NotFound && edit && !text.isEmpty() && edit->property(OfferedShown).toString() == text) {
        text = edit->property(Offered).toString();
        found = CheckNameField(text, *kind, &key, &stored);
      }
      switch (found) {
        case Lookup::Found: break;
        case Lookup::NotFound: sayNameRefused(*kind, text); return LeaveResult::KeepFocus;
        case Lookup::Failed: return LeaveResult::KeepFocus;
      }
      // A name typed in other letters leaves the field as the card spells it.
      if (edit && !text.isEmpty() && stored != text) edit->setText(stored);
      if (!text.isEmpty() && accepted) accepted(key);
      return LeaveResult::Accept;
    });
  }
}

} // namespace zenfo
