// How a window is described: the window itself (FormSpec) and its table of controls
// (ControlTable). A window class hands both to Form (form.h), which builds the widgets.
//
// A control table reads like the designer's list of the window, one line per control:
//
//   const ControlTable table = {
//       ctl::label("Label1", "Password attuale", 240, 240, 1935, 255),
//       ctl::text("text1", 240, 480, 1935, 255).password().maxLength(15)
//           .font("Courier New", 9.75).tabIndex(0),
//       ctl::button("command1", "OK", 833, 1920, 1455, 375).tabIndex(7),
//   };
//
// Places and sizes are twips (15 to a pixel), measured from the top-left of the control's
// container: the window's client area, a frame or picture, or a tab strip's page (below its tabs).
// Control arrays are plain names with the index in parentheses, "controp(3)"; ctl::arrayName
// builds them.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace zenfo {

enum class ControlKind {
  Label,         // QLabel, transparent, wraps within its width
  Text,          // QLineEdit
  MaskedText,    // QLineEdit with the edit mask given by mask()
  DateField,     // QLineEdit with the date mask "99/99/9999;_"
  Amount,        // AmountField: Italian format, integer-digit limit, two decimals
  CheckBox,      // QCheckBox
  OptionButton,  // QRadioButton; the options of one container form one group
  ComboBox,      // QComboBox, items(); editable() for the type-ahead kind
  ListBox,       // QListWidget, items()
  ListView,      // QTreeWidget in report style, items() are the column headings
  Grid,          // QTableWidget, items() are the column headings, rows()
  TabStrip,      // QTabWidget, items() are the tab captions
  Tree,          // QTreeWidget without headings
  RichText,      // QTextEdit
  Calendar,      // QCalendarWidget
  Picture,       // QLabel holding a picture; may contain other controls
  Frame,         // QGroupBox with its caption; contains other controls
  Button,        // QPushButton
  ProgressBar,   // QProgressBar
  Custom,        // a widget of the window's own, made by factory(); a scroll area holds other
                 // controls (.in() it) in the widget it scrolls, any other custom widget none
};

// Makes a Custom control's widget as a child of `parent`.
using ControlWidgetFactory = std::function<QWidget*(QWidget* parent)>;

enum class TextAlignment { Left, Centre, Right };

struct ControlSpec {
  ControlKind kind = ControlKind::Label;
  QString name;     // designer name, the widget's objectName
  QString caption;  // label, button, box and frame captions; initial text of a text field
  int left = 0, top = 0, width = 0, height = 0;  // twips

  // Focus order: controls with a tab index come first in its order, the others follow in
  // table order. Labels, pictures and frames never take the focus.
  int tabIndexValue = -1;
  bool tabStopValue = true;

  QString containerName;  // the frame, picture or tab strip the control sits in
  int tabPage = -1;       // with a tab strip as container: the page, from 0

  int maxLengthValue = 0;  // text fields: most characters taken (0: no limit)
  QString maskValue;       // MaskedText: Qt input mask
  int integerDigitsValue = 6;  // Amount: most digits before the decimal comma
  QString fontName;        // empty: the window's font
  double fontSize = 0;
  bool fontBold = false;
  QStringList itemList;    // see ControlKind
  int rowCount = 0;        // Grid

  bool passwordValue = false;
  bool readOnlyValue = false;
  bool visibleValue = true;
  bool enabledValue = true;
  bool editableValue = false;   // ComboBox: the operator may type (type-ahead completion)
  bool digitsOnlyValue = false; // Text: DigitsOnlyFilter on every key typed
  bool trimsBlanksValue = false; // Text: a code, its blanks around dropped before maxLength measures it
  bool vatNumberValue = false;   // Text: an Italian VAT number, "IT" before it (as invoices print it) taken off
  bool selectAllOnFocusValue = false;
  bool borderValue = false;     // Picture, Label: a sunken border
  TextAlignment alignmentValue = TextAlignment::Left;
  QColor backgroundValue;       // invalid: the window's
  QString spokenNameValue;      // what a screen reader calls a control no caption of the window
                                // is printed for (spoken_names.h); empty: read from the captions
  ControlWidgetFactory factory; // Custom

  ControlSpec& tabIndex(int index) { tabIndexValue = index; return *this; }
  ControlSpec& noTabStop() { tabStopValue = false; return *this; }
  ControlSpec& in(const QString& container) { containerName = container; return *this; }
  ControlSpec& onTab(const QString& tabStrip, int page) {
    containerName = tabStrip;
    tabPage = page;
    return *this;
  }
  ControlSpec& maxLength(int n) { maxLengthValue = n; return *this; }
  ControlSpec& mask(const QString& m) { maskValue = m; return *this; }
  ControlSpec& integerDigits(int n) { integerDigitsValue = n; return *this; }
  ControlSpec& font(const QString& family, double size, bool bold = false) {
    fontName = family;
    fontSize = size;
    fontBold = bold;
    return *this;
  }
  ControlSpec& items(const QStringList& list) { itemList = list; return *this; }
  ControlSpec& rows(int n) { rowCount = n; return *this; }
  ControlSpec& password() { passwordValue = true; return *this; }
  ControlSpec& readOnly() { readOnlyValue = true; return *this; }
  ControlSpec& hidden() { visibleValue = false; return *this; }
  ControlSpec& disabled() { enabledValue = false; return *this; }
  ControlSpec& editable() { editableValue = true; return *this; }
  ControlSpec& digitsOnly() { digitsOnlyValue = true; return *this; }
  ControlSpec& trimsBlanks() { trimsBlanksValue = true; return *this; }
  ControlSpec& vatNumber() { vatNumberValue = true; return *this; }
  ControlSpec& selectsAllOnFocus() { selectAllOnFocusValue = true; return *this; }
  ControlSpec& bordered() { borderValue = true; return *this; }
  ControlSpec& alignment(TextAlignment a) { alignmentValue = a; return *this; }
  ControlSpec& background(const QColor& c) { backgroundValue = c; return *this; }
  ControlSpec& spokenName(const QString& name) { spokenNameValue = name; return *this; }
};

using ControlTable = std::vector<ControlSpec>;

// How a window places itself as it loads.
enum class Placement {
  Centred,    // dialogs and modal windows: centred both ways on the screen
  EntryRule,  // child windows: centred across, top at one eighth of the free height
  AtTop,      // centred across, top at 10 twips (the top of the main window's work area)
  TopEdge,    // centred across, top at 1 twip: the very top of the area
  AsDesigned, // where the code puts it
};

struct FormSpec {
  QString name;     // the window's name: objectName, registry key
  QString caption;  // title bar text
  int width = 0;    // client area, twips
  int height = 0;
  Placement placement = Placement::EntryRule;
  bool closeBox = true;           // false: the title bar has no close box and the operator
                                  // cannot close the window (see Form::queryClose)
  bool titleBar = true;
  QColor background = QColor(237, 237, 232);
  QString fontName = QStringLiteral("MS Sans Serif");
  double fontSize = 8.25;
  bool keypadDecimalAsComma = false;  // the keypad's decimal key types a comma in every field
  bool themed = true;                 // takes the theme picture as its background
  // The button Enter presses wherever the focus is, but in a multi-line field or on another
  // button. Only the windows that are answered as a whole (the VAT settlement and position
  // windows, the small question and message boxes) name one: in an entry window Enter in a
  // field must never register what is half typed.
  QString defaultButton{};
  QString spokenTitle{};              // what a screen reader calls a window that shows no caption
};

// The builders of table lines: ctl::text("text1", left, top, width, height) and so on, each
// then refined with the ControlSpec setters above.
namespace ctl {

ControlSpec label(const QString& name, const QString& caption, int left, int top, int width, int height);
ControlSpec text(const QString& name, int left, int top, int width, int height);
ControlSpec masked(const QString& name, const QString& mask, int left, int top, int width, int height);
ControlSpec date(const QString& name, int left, int top, int width, int height);
ControlSpec amount(const QString& name, int left, int top, int width, int height);
ControlSpec check(const QString& name, const QString& caption, int left, int top, int width, int height);
ControlSpec option(const QString& name, const QString& caption, int left, int top, int width, int height);
ControlSpec combo(const QString& name, int left, int top, int width, int height);
ControlSpec list(const QString& name, int left, int top, int width, int height);
ControlSpec listView(const QString& name, const QStringList& headings, int left, int top, int width, int height);
ControlSpec grid(const QString& name, const QStringList& headings, int left, int top, int width, int height);
ControlSpec tabs(const QString& name, const QStringList& captions, int left, int top, int width, int height);
ControlSpec tree(const QString& name, int left, int top, int width, int height);
ControlSpec richText(const QString& name, int left, int top, int width, int height);
ControlSpec calendar(const QString& name, int left, int top, int width, int height);
ControlSpec picture(const QString& name, int left, int top, int width, int height);
ControlSpec frame(const QString& name, const QString& caption, int left, int top, int width, int height);
ControlSpec button(const QString& name, const QString& caption, int left, int top, int width, int height);
ControlSpec progress(const QString& name, int left, int top, int width, int height);

// A control no kind above describes (the print preview's spin buttons and page area): the
// framework places it, names it, gives it the table's font and state and routes its focus and
// key events; the window connects its own signals. ctl::custom<SpinButton>("Spin2", ...) makes
// it with W(parent).
ControlSpec custom(const QString& name, ControlWidgetFactory factory, int left, int top, int width, int height);
template <class W>
ControlSpec custom(const QString& name, int left, int top, int width, int height) {
  return custom(name, [](QWidget* parent) -> QWidget* { return new W(parent); }, left, top, width, height);
}

// "controp", 3 -> "controp(3)"
QString arrayName(const QString& base, int index);

} // namespace ctl

} // namespace zenfo
