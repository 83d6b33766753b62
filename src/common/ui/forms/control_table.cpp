/*
 * Builds the lines of a control table as plain values; no widget is created here. Every builder
 * goes through make for the kind, name, caption and geometry, and those that need more add a mask,
 * an item list or a factory. Each line is returned by value, so a window can chain further
 * ControlSpec setters on it before it is copied into its ControlTable.
 */
#include "common/ui/forms/control_table.h"

namespace zenfo::ctl {

namespace {
// Members not set here keep their ControlSpec defaults, such as tabIndexValue -1, visible and
// enabled, until a setter changes them. The four measures are neighbouring ints, so a swapped pair
// still compiles.
ControlSpec make(ControlKind kind, const QString& name, const QString& caption, int left, int top,
                 int width, int height) {
  ControlSpec spec;
  spec.kind = kind;
  spec.name = name;
  spec.caption = caption;
  spec.left = left;
  spec.top = top;
  spec.width = width;
  spec.height = height;
  return spec;
}
} // namespace

// Measures are stored in twips, unconverted: a left of 240 and a width of 1935 stand for 16 and
// 129 pixels.
ControlSpec label(const QString& name, const QString& caption, int left, int top, int width, int height) {
  return make(ControlKind::Label, name, caption, left, top, width, height);
}
ControlSpec text(const QString& name, int left, int top, int width, int height) {
  return make(ControlKind::Text, name, {}, left, top, width, height);
}
// mask() returns a reference to the temporary from make; returning by value copies it before the
// temporary dies, so the return type must not become a reference.
ControlSpec masked(const QString& name, const QString& mask, int left, int top, int width, int height) {
  return make(ControlKind::MaskedText, name, {}, left, top, width, height).mask(mask);
}
// Leaves maskValue empty, since the DateField kind itself implies the mask.
ControlSpec date(const QString& name, int left, int top, int width, int height) {
  return make(ControlKind::DateField, name, {}, left, top, width, height);
}
ControlSpec amount(const QString& name, int left, int top, int width, int height) {
  return make(ControlKind::Amount, name, {}, left, top, width, height);
}
ControlSpec check(const QString& name, const QString& caption, int left, int top, int width, int height) {
  return make(ControlKind::CheckBox, name, caption, left, top, width, height);
}
ControlSpec option(const QString& name, const QString& caption, int left, int top, int width, int height) {
  return make(ControlKind::OptionButton, name, caption, left, top, width, height);
}
ControlSpec combo(const QString& name, int left, int top, int width, int height) {
  return make(ControlKind::ComboBox, name, {}, left, top, width, height);
}
ControlSpec list(const QString& name, int left, int top, int width, int height) {
  return make(ControlKind::ListBox, name, {}, left, top, width, height);
}
// The headings go into itemList, so a later items() on the line replaces them.
ControlSpec listView(const QString& name, const QStringList& headings, int left, int top, int width, int height) {
  return make(ControlKind::ListView, name, {}, left, top, width, height).items(headings);
}
ControlSpec grid(const QString& name, const QStringList& headings, int left, int top, int width, int height) {
  return make(ControlKind::Grid, name, {}, left, top, width, height).items(headings);
}
ControlSpec tabs(const QString& name, const QStringList& captions, int left, int top, int width, int height) {
  return make(ControlKind::TabStrip, name, {}, left, top, width, height).items(captions);
}
ControlSpec tree(const QString& name, int left, int top, int width, int height) {
  return make(ControlKind::Tree, name, {}, left, top, width, height);
}
ControlSpec richText(const QString& name, int left, int top, int width, int height) {
  return make(ControlKind::RichText, name, {}, left, top, width, height);
}
ControlSpec calendar(const QString& name, int left, int top, int width, int height) {
  return make(ControlKind::Calendar, name, {}, left, top, width, height);
}
ControlSpec picture(const QString& name, int left, int top, int width, int height) {
  return make(ControlKind::Picture, name, {}, left, top, width, height);
}
ControlSpec frame(const QString& name, const QString& caption, int left, int top, int width, int height) {
  return make(ControlKind::Frame, name, caption, left, top, width, height);
}
ControlSpec button(const QString& name, const QString& caption, int left, int top, int width, int height) {
  return make(ControlKind::Button, name, caption, left, top, width, height);
}
ControlSpec progress(const QString& name, int left, int top, int width, int height) {
  return make(ControlKind::ProgressBar, name, {}, left, top, width, height);
}
// The factory is only stored here, to be called later with the parent; whatever it captures must
// live until then.
ControlSpec custom(const QString& name, ControlWidgetFactory factory, int left, int top, int width, int height) {
  ControlSpec spec = make(ControlKind::Custom, name, {}, left, top, width, height);
  spec.factory = std::move(factory);
  return spec;
}

// The first arg gives "controp(%2)", the second "controp(3)". A base containing a place marker
// such as "%1" would have the index put there instead.
QString arrayName(const QString& base, int index) {
  return QStringLiteral("%1(%2)").arg(base).arg(index);
}

} // namespace zenfo::ctl
