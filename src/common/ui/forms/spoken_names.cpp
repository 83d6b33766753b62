#include "common/ui/forms/spoken_names.h"

#include <algorithm>

namespace zenfo {

namespace {

// How far a hand-placed caption may reach past the edge of the control it names, in twips.
constexpr int Slack = 60;
// The widest gap between a field and the caption right above it, in twips (30 pixels): a caption
// further up heads a block of the window, not the field.
constexpr int MostGapAbove = 450;

int right(const ControlSpec& s) { return s.left + s.width; }
int bottom(const ControlSpec& s) { return s.top + s.height; }

int overlap(int from1, int to1, int from2, int to2) { return std::min(to1, to2) - std::max(from1, from2); }

bool sameContainer(const ControlSpec& a, const ControlSpec& b) {
  return a.containerName == b.containerName && a.tabPage == b.tabPage;
}

// A caption as it is read: one line, without the colon that leads to its field and without the
// '&' that marks a frame's or tab's access key.
QString readable(QString caption, bool accessKeys) {
  if (accessKeys) {
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(u'&');
    caption.replace(u'\x01', u'&');
  }
  caption = caption.simplified();
  while (caption.endsWith(u':')) caption.chop(1);
  return caption.trimmed();
}

bool isCaption(const ControlSpec& s) { return s.kind == ControlKind::Label && !readable(s.caption, false).isEmpty(); }

// What may stand between a caption and its control and make it some other control's caption.
bool standsInTheWay(const ControlSpec& s) {
  return s.kind != ControlKind::Label && s.kind != ControlKind::Frame && s.kind != ControlKind::Picture;
}

bool rowsMeet(const ControlSpec& a, const ControlSpec& b) {
  return 2 * overlap(a.top, bottom(a), b.top, bottom(b)) >= std::min(a.height, b.height);
}

bool columnsMeet(const ControlSpec& a, const ControlSpec& b) {
  return overlap(a.left, right(a), b.left, right(b)) > 0;
}

// A check box or option whose caption leads to the field after it ("Numerazione fogli dal n.:").
bool isLeadingCaption(const ControlSpec& s) {
  return isCaption(s) || ((s.kind == ControlKind::CheckBox || s.kind == ControlKind::OptionButton) &&
                          !readable(s.caption, true).isEmpty());
}

// The caption nearest left of the control on its row, with no other control between them.
const ControlSpec* captionLeftOf(const ControlSpec& control, const ControlTable& table) {
  const ControlSpec* nearest = nullptr;
  for (const ControlSpec& s : table)
    if (&s != &control && isLeadingCaption(s) && sameContainer(s, control) && s.left < control.left &&
        right(s) <= control.left + Slack && rowsMeet(s, control) && (!nearest || right(s) > right(*nearest)))
      nearest = &s;
  if (!nearest) return nullptr;
  for (const ControlSpec& s : table)
    if (&s != &control && standsInTheWay(s) && sameContainer(s, control) && s.left >= right(*nearest) - Slack &&
        right(s) <= control.left + Slack && rowsMeet(s, control))
      return nullptr;
  return nearest;
}

// The caption nearest right of an option or check box that has none of its own, on its row.
const ControlSpec* captionRightOf(const ControlSpec& control, const ControlTable& table) {
  const ControlSpec* nearest = nullptr;
  for (const ControlSpec& s : table)
    if (&s != &control && isCaption(s) && sameContainer(s, control) && s.left >= right(control) - Slack &&
        rowsMeet(s, control) && (!nearest || s.left < nearest->left))
      nearest = &s;
  if (!nearest) return nullptr;
  for (const ControlSpec& s : table)
    if (&s != &control && standsInTheWay(s) && sameContainer(s, control) && s.left >= right(control) - Slack &&
        right(s) <= nearest->left + Slack && rowsMeet(s, control))
      return nullptr;
  return nearest;
}

// The caption (or, with `captions` false, the other control) nearest above `control` in its
// column.
const ControlSpec* nearestAbove(const ControlSpec& control, const ControlTable& table, bool captions) {
  const ControlSpec* nearest = nullptr;
  for (const ControlSpec& s : table)
    if (&s != &control && (captions ? isCaption(s) : standsInTheWay(s)) && sameContainer(s, control) &&
        s.top < control.top && bottom(s) <= control.top + Slack && control.top - bottom(s) <= MostGapAbove &&
        columnsMeet(s, control) && (!nearest || bottom(s) > bottom(*nearest)))
      nearest = &s;
  return nearest;
}

// Whether two controls are rows of one column of like fields (the lines of an entry table).
bool sameColumn(const ControlSpec& a, const ControlSpec& b) {
  return a.kind == b.kind && a.left == b.left && a.width == b.width;
}

// The caption right above the control, with no other control between them, and the control's
// row in the column of like fields that caption heads (0 for a field alone under its caption).
struct Heading {
  const ControlSpec* caption = nullptr;
  int row = 0;
};

Heading captionAbove(const ControlSpec& control, const ControlTable& table) {
  const ControlSpec* at = &control;
  int rowsAbove = 0;
  const ControlSpec* caption = nullptr;
  for (;;) {
    caption = nearestAbove(*at, table, true);
    const ControlSpec* other = nearestAbove(*at, table, false);
    if (caption && (!other || bottom(*caption) >= bottom(*other))) break;
    if (!other || !sameColumn(*other, control)) return {};
    at = other;
    ++rowsAbove;
  }
  const bool rowsBelow = std::any_of(table.begin(), table.end(), [&](const ControlSpec& s) {
    return sameColumn(s, control) && nearestAbove(s, table, false) == &control;
  });
  return {caption, rowsAbove > 0 || rowsBelow ? rowsAbove + 1 : 0};
}

// The title of the frame or the tab page that holds the control, the nearest that has one.
QString containerTitle(const ControlSpec& control, const ControlTable& table) {
  const ControlSpec* at = &control;
  for (int depth = 0; depth < int(table.size()) && !at->containerName.isEmpty(); ++depth) {
    const auto holder = std::find_if(table.begin(), table.end(),
                                     [&](const ControlSpec& s) { return s.name == at->containerName; });
    if (holder == table.end()) return {};
    QString title;
    if (holder->kind == ControlKind::Frame) title = holder->caption;
    if (holder->kind == ControlKind::TabStrip && at->tabPage >= 0 && at->tabPage < holder->itemList.size())
      title = holder->itemList.at(at->tabPage);
    title = readable(title, true);
    if (!title.isEmpty()) return title;
    at = &*holder;
  }
  return {};
}

} // namespace

SpokenName spokenNameOf(const ControlSpec& spec, const ControlTable& table, const QString& windowCaption) {
  // A label's caption shows its '&' as it is; a check box's or option's marks its access key.
  auto readFrom = [](const ControlSpec& caption) {
    const bool label = caption.kind == ControlKind::Label;
    return SpokenName{readable(caption.caption, !label), label ? caption.name : QString()};
  };
  switch (spec.kind) {
    case ControlKind::Label:
    case ControlKind::Picture:
    case ControlKind::Frame:
      return {};  // never reached by the keyboard
    case ControlKind::Button:
      return {};  // one without a caption shows a picture, which names what it does where it is made
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
      if (!readable(spec.caption, true).isEmpty()) return {};
      if (const ControlSpec* caption = captionRightOf(spec, table)) return readFrom(*caption);
      break;
    default:
      break;
  }
  if (const ControlSpec* caption = captionLeftOf(spec, table)) return readFrom(*caption);
  if (const Heading heading = captionAbove(spec, table); heading.caption) {
    SpokenName name = readFrom(*heading.caption);
    // A heading captions a whole column: it is the name of no one line.
    if (heading.row) return {QStringLiteral("%1, riga %2").arg(name.text).arg(heading.row), QString()};
    return name;
  }
  if (QString title = containerTitle(spec, table); !title.isEmpty()) return {title, QString()};
  return {readable(windowCaption, false), QString()};
}

} // namespace zenfo
