/*
 * Builds the text fields' pop-up menus and carries out their edit commands. Each menu item holds a
 * key string; choosing it passes the key to the installed handler, or to runEditCommand when there
 * is none. The command looks up the focused control only at that moment, so the menu keeps no
 * pointer to a field. The open menu and the handler are shared by the whole program.
 */
#include "common/ui/forms/edit_popup.h"

#include "common/message.h"
#include "common/ui/forms/ansi_input.h"
#include "platform/seam.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace zenfo {

namespace {

// The menu deletes itself on closing and this pointer then turns null, so it never dangles.
QPointer<QMenu> openMenu;
Seam<PopupCommandHandler> commandHandler;

struct MenuItem {
  const char* caption;
  const char* key;  // nullptr: separator
};

void showPopup(std::initializer_list<MenuItem> items) {
  if (openMenu) openMenu->close();
  auto* menu = new QMenu;
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const MenuItem& item : items) {
    if (!item.key) {
      menu->addSeparator();
      continue;
    }
    // Copied into the lambda by value, because the item list is gone by the time the operator
    // chooses.
    const QString key = QString::fromLatin1(item.key);
    QAction* action = menu->addAction(QString::fromUtf8(item.caption));
    action->setData(key);
    QObject::connect(action, &QAction::triggered, [key] {
      if (commandHandler) {
        commandHandler.get()(key);
      } else {
        runEditCommand(key);
      }
    });
  }
  openMenu = menu;
  // Returns at once, without waiting for a choice.
  menu->popup(QCursor::pos());
}

// The selection of the focused control, reached the same way whatever its kind.
struct Selection {
  QLineEdit* line = nullptr;
  QTextEdit* rich = nullptr;
  QPlainTextEdit* plain = nullptr;

  static Selection ofFocus() {
    Selection s;
    QWidget* focus = QApplication::focusWidget();
    // A combo box without an edit line gives null here; the casts below accept null, and the
    // selection stays empty.
    if (auto* combo = qobject_cast<QComboBox*>(focus)) focus = combo->lineEdit();
    s.line = qobject_cast<QLineEdit*>(focus);
    s.rich = qobject_cast<QTextEdit*>(focus);
    s.plain = qobject_cast<QPlainTextEdit*>(focus);
    if (!focus) return s;
    // The viewport of a text editor has the focus when it was clicked.
    if (!s.line && !s.rich && !s.plain && focus->parentWidget()) {
      s.rich = qobject_cast<QTextEdit*>(focus->parentWidget());
      s.plain = qobject_cast<QPlainTextEdit*>(focus->parentWidget());
    }
    return s;
  }
  QWidget* widget() const {
    if (line) return line;
    if (rich) return rich;
    return plain;
  }
  bool readOnly() const {
    return (line && line->isReadOnly()) || (rich && rich->isReadOnly()) || (plain && plain->isReadOnly());
  }
  QString selected() const {
    QString text;
    if (line) text = line->selectedText();
    if (rich) text = rich->textCursor().selectedText();
    if (plain) text = plain->textCursor().selectedText();
    // Qt's text cursors separate paragraphs with U+2029, which plain text elsewhere does not take
    // as a line break: two selected paragraphs "a" and "b" come out as "a\nb".
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
  }
  void replaceSelection(const QString& text) const {
    if (readOnly()) return;  // a locked field keeps what the program put in it
    if (line) line->insert(text);
    // The cursor is a copy, but inserting through it edits the document itself and replaces what
    // it has selected.
    if (rich) rich->textCursor().insertText(text);
    if (plain) plain->textCursor().insertText(text);
  }
  void selectAll() const {
    if (line) line->selectAll();
    if (rich) rich->selectAll();
    if (plain) plain->selectAll();
  }
};

} // namespace

void ShowEditPopup() {
  showPopup({{"Taglia", "popa"}, {"Copia", "popb"}, {"Incolla", "popc"}, {nullptr, nullptr},
             {"Seleziona tutto", "popd"}});
}

void ShowNotesPopup() {
  showPopup({{"Taglia", "pop7a"}, {"Copia", "pop7b"}, {"Incolla", "pop7c"}, {"Seleziona tutto", "pop7d"},
             {nullptr, nullptr}, {"Font", "pop7e"}, {"Stampa", "pop7f"}, {"Parametri", "pop7g"}});
}

// The visibility test matters because a closed menu is deleted a little later, and until then the
// pointer is still set.
QMenu* openPopupMenu() { return openMenu && openMenu->isVisible() ? openMenu.data() : nullptr; }

PopupCommandHandler setPopupCommandHandler(PopupCommandHandler handler) {
  return commandHandler.set(std::move(handler));
}

bool runEditCommand(const QString& key) {
  const Selection selection = Selection::ofFocus();
  QClipboard* clipboard = QApplication::clipboard();
  if (key == QLatin1String("popa") || key == QLatin1String("pop7a")) {
    clipboard->clear();
    clipboard->setText(selection.selected());
    // The copy comes first, since this removes the selection. On a read-only field nothing is
    // removed, so cut acts as copy.
    selection.replaceSelection(QString());
  } else if (key == QLatin1String("popb") || key == QLatin1String("pop7b")) {
    clipboard->clear();
    clipboard->setText(selection.selected());
  } else if (key == QLatin1String("popc") || key == QLatin1String("pop7c")) {
    const QString pasted = clipboard->text();
    if (ansiPasteRefused(selection.widget(), pasted)) {
      beep();
      // A refused paste still counts as a served key; false means only that the key is unknown.
      return true;
    }
    selection.replaceSelection(pasted);
  } else if (key == QLatin1String("popd") || key == QLatin1String("pop7d")) {
    selection.selectAll();
  } else {
    return false;
  }
  return true;
}

} // namespace zenfo
