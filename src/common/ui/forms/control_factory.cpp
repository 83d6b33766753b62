#include "common/ui/forms/control_factory.h"

#include "common/ui/forms/amount_field.h"
#include "common/ui/forms/date_field.h"
#include "common/ui/forms/focus_frame.h"
#include "common/ui/forms/refusal_words.h"
#include "common/ui/forms/tab_strip.h"
#include "common/forms/framework_faults.h"
#include "common/forms/twips.h"
#include "common/fiscal_checks.h"
#include "common/message.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QApplication>
#include <QCompleter>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QValidator>

#include <algorithm>

namespace zenfo {

namespace {

// A rich text box: Tab leaves it for the next control, as it leaves every other field (a notes
// text that kept it would hold the operator there and store the tab), and Ctrl+Tab types the tab
// a text may want. The main window's area takes Ctrl+Tab for itself, to step through its windows,
// before the control that has the focus sees it; so while the text has the focus it looks at the
// program's keys first.
class RichTextBox : public QTextEdit {
 public:
  explicit RichTextBox(QWidget* parent) : QTextEdit(parent) { setTabChangesFocus(true); }

 protected:
  void focusInEvent(QFocusEvent* event) override {
    qApp->installEventFilter(this);  // the filter put in last is asked first
    QTextEdit::focusInEvent(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    qApp->removeEventFilter(this);
    QTextEdit::focusOutEvent(event);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && (watched == this || watched == viewport()) &&
        typesTab(*static_cast<QKeyEvent*>(event))) {
      insertPlainText(QStringLiteral("\t"));
      return true;
    }
    return QTextEdit::eventFilter(watched, event);
  }

 private:
  bool typesTab(const QKeyEvent& key) const {
    return key.key() == Qt::Key_Tab && key.modifiers() == Qt::ControlModifier && !isReadOnly();
  }
};

// A check box whose caption wraps within its width, as the designer's tall check boxes show
// theirs; a caption that fits one line is drawn as by any check box.
class WrappingCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect textRect = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    if (fontMetrics().horizontalAdvance(option.text) <= textRect.width()) {
      QCheckBox::paintEvent(event);
      return;
    }
    QStylePainter painter(this);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_CheckBox, option);
    style()->drawItemText(&painter, textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, palette(),
                          isEnabled(), caption, QPalette::WindowText);
  }
  // The whole box answers the mouse, the wrapped lines included.
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// A code field: the blanks around its text go as it changes, before its length is measured, so a
// code pasted as " 00184" into a field of five keeps every digit. A change that leaves the code
// longer than the field is refused whole, with a beep and a word, where the field's own limit
// would have cut the pasted code short without a word; a longer text the program puts in stays as
// it is, to be shortened by hand. A field of digits refuses a paste holding anything else as it
// refuses such a key; a VAT number pasted as invoices print it, "IT01234567897", loses its "IT".
class CodeValidator : public QValidator {
 public:
  CodeValidator(const ControlSpec& spec, QLineEdit* field)
      : QValidator(field), length_(spec.maxLengthValue), trims_(spec.trimsBlanksValue),
        digitsOnly_(spec.digitsOnlyValue), vatNumber_(spec.vatNumberValue) {
    // The text as it stood before a change: a line edit holds the changed text while it asks.
    QObject::connect(field, &QLineEdit::textChanged, field, [this](const QString& text) { before_ = text; });
    QObject::connect(field, &QLineEdit::inputRejected, field, [this, field] {
      if (!field->hasFocus()) return;
      beep();
      sayFieldRefused(field, notDigits_ ? QStringLiteral("Il campo accetta solo cifre")
                                        : QStringLiteral("Il campo accetta al massimo %1 caratteri").arg(length_));
    });
  }

  State validate(QString& input, int& pos) const override {
    if (trims_) {
      const qsizetype leading =
          std::find_if(input.cbegin(), input.cend(), [](QChar c) { return !c.isSpace(); }) - input.cbegin();
      input = input.trimmed();
      pos = int(std::clamp<qsizetype>(pos - leading, 0, input.size()));
    }
    if (vatNumber_) {
      const QString digits = withoutCountryCode(input);
      pos = int(std::clamp<qsizetype>(pos - (input.size() - digits.size()), 0, digits.size()));
      input = digits;
    }
    // What an earlier version stored (or the program put in) against the rule stays editable: a
    // change is refused only for what it adds, never for what the text already held.
    const QString& before = before_;
    const auto others = [](const QString& text) {
      return std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c < u'0' || c > u'9'; });
    };
    notDigits_ = digitsOnly_ && others(input) > others(before);
    if (notDigits_) return Invalid;
    return length_ > 0 && input.size() > length_ && input.size() > before.size() ? Invalid : Acceptable;
  }

 private:
  int length_;
  bool trims_, digitsOnly_, vatNumber_;
  QString before_;
  mutable bool notDigits_ = false;  // why the last text was refused
};

Qt::Alignment qtAlignment(TextAlignment a) {
  switch (a) {
    case TextAlignment::Centre: return Qt::AlignHCenter;
    case TextAlignment::Right: return Qt::AlignRight;
    case TextAlignment::Left: break;
  }
  return Qt::AlignLeft;
}

QLineEdit* makeLineEdit(const ControlSpec& spec, QWidget* parent) {
  QLineEdit* edit = nullptr;
  switch (spec.kind) {
    case ControlKind::Amount: {
      auto* amount = new AmountField(parent);
      amount->setIntegerDigits(spec.integerDigitsValue);
      edit = amount;
      break;
    }
    case ControlKind::DateField:
      edit = new QLineEdit(parent);
      edit->setInputMask(DateFieldMask);
      break;
    case ControlKind::MaskedText:
      edit = new QLineEdit(parent);
      edit->setInputMask(spec.maskValue);
      break;
    default:
      edit = new QLineEdit(parent);
      break;
  }
  if (spec.kind != ControlKind::Amount)
    edit->setAlignment(qtAlignment(spec.alignmentValue) | Qt::AlignVCenter);
  if (spec.trimsBlanksValue || (spec.digitsOnlyValue && spec.kind == ControlKind::Text) || spec.vatNumberValue)
    edit->setValidator(new CodeValidator(spec, edit));
  else if (spec.maxLengthValue > 0)
    edit->setMaxLength(spec.maxLengthValue);
  if (spec.passwordValue) edit->setEchoMode(QLineEdit::Password);
  edit->setReadOnly(spec.readOnlyValue);
  if (!spec.caption.isEmpty()) edit->setText(spec.caption);
  // The program's edit pop-up replaces the built-in menu.
  edit->setContextMenuPolicy(Qt::PreventContextMenu);
  return edit;
}

QWidget* makeWidget(const ControlSpec& spec, QWidget* parent) {
  switch (spec.kind) {
    case ControlKind::Label: {
      auto* label = new QLabel(spec.caption, parent);
      label->setWordWrap(true);
      label->setAlignment(qtAlignment(spec.alignmentValue) | Qt::AlignTop);
      label->setAttribute(Qt::WA_TranslucentBackground);
      if (spec.borderValue) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      return label;
    }
    case ControlKind::Text:
    case ControlKind::MaskedText:
    case ControlKind::DateField:
    case ControlKind::Amount:
      return makeLineEdit(spec, parent);
    case ControlKind::CheckBox:
      return new WrappingCheckBox(spec.caption, parent);
    case ControlKind::OptionButton:
      return new QRadioButton(spec.caption, parent);
    case ControlKind::ComboBox: {
      auto* combo = new QComboBox(parent);
      // The open list is as wide as its longest item, whatever the closed box's width: the
      // descriptions of causali and charges run far past the box the window has room for.
      const auto fitOpenList = [combo] {
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i)
          widest = std::max(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
        combo->view()->setMinimumWidth(widest + 2 * combo->view()->frameWidth() + 24);
      };
      QObject::connect(combo->model(), &QAbstractItemModel::rowsInserted, combo, fitOpenList);
      QObject::connect(combo->model(), &QAbstractItemModel::rowsRemoved, combo, fitOpenList);
      QObject::connect(combo->model(), &QAbstractItemModel::modelReset, combo, fitOpenList);
      QObject::connect(combo->model(), &QAbstractItemModel::dataChanged, combo, fitOpenList);
      combo->addItems(spec.itemList);
      combo->setCurrentIndex(-1);
      if (spec.editableValue) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
        combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        combo->lineEdit()->setContextMenuPolicy(Qt::PreventContextMenu);
        if (spec.maxLengthValue > 0) combo->lineEdit()->setMaxLength(spec.maxLengthValue);
      }
      return combo;
    }
    case ControlKind::ListBox: {
      auto* list = new QListWidget(parent);
      list->addItems(spec.itemList);
      return list;
    }
    case ControlKind::ListView:
    case ControlKind::Tree: {
      auto* tree = new QTreeWidget(parent);
      if (spec.kind == ControlKind::ListView) {
        tree->setRootIsDecorated(false);
        tree->setColumnCount(qMax(1, static_cast<int>(spec.itemList.size())));
        tree->setHeaderLabels(spec.itemList);
        tree->setSelectionBehavior(QAbstractItemView::SelectRows);
      } else {
        tree->setHeaderHidden(true);
      }
      return tree;
    }
    case ControlKind::Grid: {
      auto* grid = new QTableWidget(spec.rowCount, static_cast<int>(spec.itemList.size()), parent);
      grid->setHorizontalHeaderLabels(spec.itemList);
      grid->verticalHeader()->setVisible(false);
      // Tab goes on to the next control, the arrows from cell to cell: a table's own Tab runs
      // round its cells for ever once it holds rows.
      grid->setTabKeyNavigation(false);
      return grid;
    }
    case ControlKind::TabStrip: {
      auto* tabs = new TabStrip(parent);
      for (const QString& caption : spec.itemList) tabs->addTab(new QWidget, caption);
      return tabs;
    }
    case ControlKind::RichText: {
      auto* edit = new RichTextBox(parent);
      edit->setContextMenuPolicy(Qt::PreventContextMenu);
      edit->setReadOnly(spec.readOnlyValue);
      return edit;
    }
    case ControlKind::Calendar:
      return new QCalendarWidget(parent);
    case ControlKind::Picture: {
      auto* picture = new QLabel(parent);
      picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      if (spec.borderValue) picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      return picture;
    }
    case ControlKind::Frame:
      return new QGroupBox(spec.caption, parent);
    case ControlKind::Button: {
      auto* button = new QPushButton(spec.caption, parent);
      button->setAutoDefault(false);
      return button;
    }
    case ControlKind::ProgressBar:
      return new QProgressBar(parent);
    case ControlKind::Custom:
      if (!spec.factory)
        frameworkFault(QStringLiteral("CreateControlWidget: the custom control \"%1\" has no factory").arg(spec.name));
      if (QWidget* widget = spec.factory ? spec.factory(parent) : nullptr) {
        widget->setParent(parent);
        // No style draws the focus of a control of the window's own making.
        showFocusFrame(*widget);
        return widget;
      }
      break;
  }
  return new QWidget(parent);
}

} // namespace

bool isTextKind(ControlKind kind, bool editable) {
  switch (kind) {
    case ControlKind::Text:
    case ControlKind::MaskedText:
    case ControlKind::DateField:
    case ControlKind::Amount:
    case ControlKind::RichText:
      return true;
    case ControlKind::ComboBox:
      return editable;
    default:
      return false;
  }
}

QWidget* createControlWidget(const ControlSpec& spec, QWidget* container) {
  QWidget* widget = makeWidget(spec, container);
  widget->setObjectName(spec.name);
  // A control on a tab strip is placed from its page's top-left, below the tabs.
  widget->setGeometry(twipsToPixels(spec.left, spec.top, spec.width, spec.height));
  if (!spec.fontName.isEmpty() || spec.fontSize > 0 || spec.fontBold) {
    QFont font = widget->font();
    if (!spec.fontName.isEmpty()) font.setFamily(spec.fontName);
    if (spec.fontSize > 0) font.setPointSizeF(spec.fontSize);
    font.setBold(spec.fontBold);
    widget->setFont(font);
  }
  if (spec.backgroundValue.isValid()) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, spec.backgroundValue);
    palette.setColor(QPalette::Window, spec.backgroundValue);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
  }
  widget->setVisible(spec.visibleValue);
  widget->setEnabled(spec.enabledValue);
  switch (spec.kind) {
    case ControlKind::Label:
    case ControlKind::Picture:
    case ControlKind::Frame:
    case ControlKind::ProgressBar:
      widget->setFocusPolicy(Qt::NoFocus);
      break;
    default:
      if (!spec.tabStopValue && widget->focusPolicy() != Qt::NoFocus) widget->setFocusPolicy(Qt::ClickFocus);
      break;
  }
  return widget;
}

QWidget* containerWidget(QWidget* control, const ControlSpec& spec, int tabPage) {
  if (spec.kind == ControlKind::TabStrip) {
    auto* tabs = qobject_cast<QTabWidget*>(control);
    if (tabs && tabPage >= 0 && tabPage < tabs->count()) return tabs->widget(tabPage);
    return nullptr;
  }
  if (spec.kind == ControlKind::Frame || spec.kind == ControlKind::Picture) return control;
  // A custom scroll area holds its controls in the widget it scrolls.
  if (auto* scroll = qobject_cast<QScrollArea*>(control); scroll && spec.kind == ControlKind::Custom) return scroll->widget();
  return nullptr;
}

} // namespace zenfo
