#include "common/ui/forms/spoken_names.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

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

// A caption without the '&' that marks its access key ("&&" shows one '&').
QString withoutAccessKeys(QString caption) {
  caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  caption.remove(u'&');
  caption.replace(u'\x01', u'&');
  return caption;
}

// A caption as it is read: one line, without the colon that leads to its field and without the
// '&' that marks a frame's or tab's access key.
QString readable(QString caption, bool accessKeys) {
  caption = (accessKeys ? withoutAccessKeys(caption) : caption).simplified();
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
  bool besideFirstLine = false;  // the caption left of the column's first line, not above it
};

// Whether `below` is the line after `control` in a column of like fields: right under it, with no
// caption of its own between them.
bool continuesUnder(const ControlSpec& below, const ControlSpec& control, const ControlTable& table) {
  if (!sameColumn(below, control) || nearestAbove(below, table, false) != &control) return false;
  const ControlSpec* caption = nearestAbove(below, table, true);
  return !caption || bottom(*caption) < bottom(control);
}

Heading captionAbove(const ControlSpec& control, const ControlTable& table) {
  const ControlSpec* at = &control;
  int rowsAbove = 0;
  const ControlSpec* caption = nullptr;
  for (;;) {
    caption = nearestAbove(*at, table, true);
    const ControlSpec* other = nearestAbove(*at, table, false);
    if (caption && (!other || bottom(*caption) >= bottom(*other))) break;
    if (!other || !sameColumn(*other, control)) {
      // The lines under a first line that has its caption beside it are the rows of that caption.
      const ControlSpec* beside = rowsAbove > 0 ? captionLeftOf(*at, table) : nullptr;
      return {beside, rowsAbove + 1, beside != nullptr};
    }
    at = other;
    ++rowsAbove;
  }
  const bool rowsBelow =
      std::any_of(table.begin(), table.end(), [&](const ControlSpec& s) { return continuesUnder(s, control, table); });
  return {caption, rowsAbove > 0 || rowsBelow ? rowsAbove + 1 : 0};
}

// Whether the control is the first of a column of like fields that stand under it without a
// caption of their own, above or beside: the lines of a table.
bool firstOfLines(const ControlSpec& control, const ControlTable& table) {
  const ControlSpec* above = nearestAbove(control, table, false);
  if (above && sameColumn(*above, control)) return false;
  return std::any_of(table.begin(), table.end(), [&](const ControlSpec& s) {
    return continuesUnder(s, control, table) && !captionLeftOf(s, table);
  });
}

// A control that is named by a caption of the window rather than by its own.
bool takesACaption(const ControlSpec& s) {
  switch (s.kind) {
    case ControlKind::Label:
    case ControlKind::Picture:
    case ControlKind::Frame:
    case ControlKind::Button:
      return false;
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
      return readable(s.caption, true).isEmpty();
    default:
      return true;
  }
}

// A caption right above the control that starts where it starts and heads it alone: the one
// printed for it, whatever stands left of it on its row.
bool ownCaptionAbove(const ControlSpec& control, const Heading& above) {
  return above.caption && above.row == 0 && std::abs(above.caption->left - control.left) <= Slack;
}

// Whether `caption` heads a field under it that has no caption beside it: that field's caption,
// not the one of `besides`, the field right of it on its row.
bool headsAFieldUnder(const ControlSpec& caption, const ControlSpec& besides, const ControlTable& table) {
  return std::any_of(table.begin(), table.end(), [&](const ControlSpec& s) {
    return &s != &besides && takesACaption(s) && captionAbove(s, table).caption == &caption && !captionLeftOf(s, table);
  });
}

// Whether `caption` is the name of a field on its own row: no heading then of a field under it.
bool leadsAFieldBeside(const ControlSpec& caption, const ControlTable& table) {
  return std::any_of(table.begin(), table.end(), [&](const ControlSpec& s) {
    const int middle = s.top + s.height / 2;
    return takesACaption(s) && middle >= caption.top - Slack && middle <= bottom(caption) + Slack &&
           captionLeftOf(s, table) == &caption && !ownCaptionAbove(s, captionAbove(s, table));
  });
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

// A name and the caption it was read from (none for a heading's row or a name of the table's).
struct Named {
  QString text;
  const ControlSpec* source = nullptr;
};

// A caption as its control's name: a label's shows its '&' as it is, a check box's or option's
// marks its access key.
Named readFrom(const ControlSpec& caption) {
  return {readable(caption.caption, caption.kind != ControlKind::Label), &caption};
}

Named nameOf(const ControlSpec& spec, const ControlTable& table) {
  if (!spec.spokenNameValue.isEmpty()) return {spec.spokenNameValue, nullptr};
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
  const ControlSpec* left = captionLeftOf(spec, table);
  const Heading above = captionAbove(spec, table);
  if (left && above.caption && (ownCaptionAbove(spec, above) || headsAFieldUnder(*left, spec, table))) left = nullptr;
  if (left && firstOfLines(spec, table)) return {readFrom(*left).text + QStringLiteral(", riga 1"), nullptr};
  if (left) return readFrom(*left);
  if (above.caption && (above.besideFirstLine || !leadsAFieldBeside(*above.caption, table))) {
    Named name = readFrom(*above.caption);
    // A heading captions a whole column: it is the name of no one line.
    if (above.row) return {QStringLiteral("%1, riga %2").arg(name.text).arg(above.row), nullptr};
    return name;
  }
  return {containerTitle(spec, table), nullptr};
}

// The heading of the block that holds the control: the nearest caption before it on the window,
// above it or on its row and starting no further right, that names no control.
QString blockHeading(const ControlSpec& control, const ControlTable& table, const std::vector<Named>& names) {
  const ControlSpec* nearest = nullptr;
  for (const ControlSpec& s : table) {
    if (!isCaption(s) || !sameContainer(s, control) || s.top > control.top || s.left > control.left + Slack) continue;
    if (std::any_of(names.begin(), names.end(), [&](const Named& n) { return n.source == &s; })) continue;
    if (!nearest || s.top > nearest->top || (s.top == nearest->top && s.left > nearest->left)) nearest = &s;
  }
  if (!nearest) return {};
  // A heading drawn as a rule across the window ("---- Iva vendite ----") is read without it.
  QString heading = readable(nearest->caption, false);
  while (heading.startsWith(u'-') || heading.startsWith(u'=')) heading.remove(0, 1);
  while (heading.endsWith(u'-') || heading.endsWith(u'=')) heading.chop(1);
  return readable(heading, false);
}

// The qualifiers `of` gives `bearers`, controls of one name, when they tell every one apart. One
// of them may have none (the field of the window's head, before the blocks that repeat it) and
// keeps its name as it is.
template <typename Qualifier>
[[nodiscard]] std::optional<QStringList> qualifiersApart(const std::vector<Named>& names,
                                                         const std::vector<std::size_t>& bearers, Qualifier of) {
  QStringList qualifiers;
  for (const std::size_t i : bearers) {
    const QString qualifier = of(i);
    if (qualifier == names[i].text || (!qualifier.isEmpty() && qualifiers.contains(qualifier))) return std::nullopt;
    qualifiers << qualifier;
  }
  if (qualifiers.count(QString()) > 1) return std::nullopt;
  return qualifiers;
}

// What a control with a caption of its own speaks: a button's, a check box's or an option's caption
// as it stands, its colon too: a check box "Allegato:" leading to its field says more than the field.
QString ownCaption(const ControlSpec& s) {
  const bool speaks =
      s.kind == ControlKind::Button || s.kind == ControlKind::CheckBox || s.kind == ControlKind::OptionButton;
  return speaks ? withoutAccessKeys(s.caption).trimmed() : QString();
}

// A button of dots only opens a choice for the field beside it: a path, a colour.
bool picksForAField(const ControlSpec& s) {
  const QString caption = readable(s.caption, true);
  return s.kind == ControlKind::Button && !caption.isEmpty() &&
         std::all_of(caption.begin(), caption.end(), [](QChar c) { return c == u'.' || c == QChar(0x2026); });
}

// "Scegli percorso": the name a button of dots takes from what it serves, the field or the shown
// value left of it on its row (a value shown in a box has the caption beside or right above it).
QString pickerName(const ControlSpec& button, const ControlTable& table, const std::vector<Named>& names) {
  std::size_t served = table.size();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const ControlSpec& s = table[i];
    if (&s == &button || !sameContainer(s, button) || !rowsMeet(s, button) || s.left >= button.left ||
        right(s) > button.left + Slack || s.kind == ControlKind::Frame || s.kind == ControlKind::Picture ||
        isCaption(s))
      continue;
    if (served == table.size() || right(s) > right(table[served])) served = i;
  }
  if (served == table.size()) return {};
  QString name;
  if (takesACaption(table[served])) {
    name = names[served].text;
  } else if (table[served].kind == ControlKind::Label) {
    if (const ControlSpec* caption = captionLeftOf(button, table)) name = readFrom(*caption).text;
    else if (const ControlSpec* above = nearestAbove(table[served], table, true)) name = readFrom(*above).text;
  }
  if (name.isEmpty()) return {};
  // "Percorso" is heard "Scegli percorso"; a word in capitals ("IVA") keeps them.
  if (name.size() > 1 && name.at(1).isLower()) name[0] = name.at(0).toLower();
  return QStringLiteral("Scegli ") + name;
}

// Each of `bearers`' places in a row of like fields, "casella 2", when they make one: boxes of one
// size side by side, as the digits of a code are typed one box each.
[[nodiscard]] std::optional<QStringList> boxesOfARow(const ControlTable& table,
                                                     const std::vector<std::size_t>& bearers) {
  const ControlSpec& first = table[bearers.front()];
  for (const std::size_t i : bearers)
    if (!takesACaption(table[i]) || table[i].kind != first.kind || table[i].width != first.width ||
        table[i].height != first.height || !rowsMeet(table[i], first) || !sameContainer(table[i], first))
      return std::nullopt;
  QStringList qualifiers;
  for (const std::size_t i : bearers) {
    const auto before =
        std::count_if(bearers.begin(), bearers.end(), [&](std::size_t j) { return table[j].left < table[i].left; });
    qualifiers << QStringLiteral("casella %1").arg(before + 1);
  }
  if (qualifiers.removeDuplicates() > 0) return std::nullopt;
  return qualifiers;
}

} // namespace

std::vector<SpokenName> spokenNamesOf(const ControlTable& table) {
  std::vector<Named> names;
  names.reserve(table.size());
  for (const ControlSpec& spec : table) names.push_back(nameOf(spec, table));
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].spokenNameValue.isEmpty() && picksForAField(table[i]))
      names[i].text = pickerName(table[i], table, names);

  // A name two controls share tells the operator neither: each adds the block it stands in, or its
  // frame or tab page, or both; a row of like boxes adds each one's place. A button or an option
  // speaking its own caption counts as a bearer of that name too.
  QHash<QString, std::vector<std::size_t>> bearers;
  std::vector<Named> read = names;
  std::vector<bool> speaksItself(names.size(), false);
  for (std::size_t i = 0; i < names.size(); ++i) {
    speaksItself[i] = read[i].text.isEmpty();
    if (speaksItself[i]) read[i].text = ownCaption(table[i]);
    if (!read[i].text.isEmpty()) bearers[read[i].text].push_back(i);
  }
  // A block's heading names fields; a button stands in no block but on its frame or tab page.
  auto block = [&](std::size_t i) {
    return speaksItself[i] ? containerTitle(table[i], table) : blockHeading(table[i], table, read);
  };
  auto holder = [&](std::size_t i) { return containerTitle(table[i], table); };
  auto blockElseHolder = [&](std::size_t i) {
    const QString heading = block(i);
    return heading.isEmpty() ? holder(i) : heading;
  };
  for (std::vector<std::size_t>& sharing : bearers) {
    if (sharing.size() < 2) continue;
    std::sort(sharing.begin(), sharing.end());
    std::optional<QStringList> apart = qualifiersApart(read, sharing, block);
    if (!apart) apart = qualifiersApart(read, sharing, holder);
    if (!apart) apart = qualifiersApart(read, sharing, blockElseHolder);
    if (!apart) apart = boxesOfARow(table, sharing);
    if (!apart) continue;
    for (std::size_t n = 0; n < sharing.size(); ++n)
      if (!apart->at(qsizetype(n)).isEmpty())
        names[sharing[n]].text = read[sharing[n]].text + QStringLiteral(", ") + apart->at(qsizetype(n));
  }

  std::vector<SpokenName> out;
  out.reserve(names.size());
  for (const Named& name : names)
    out.push_back({name.text, name.source && name.source->kind == ControlKind::Label ? name.source->name : QString()});
  return out;
}

} // namespace zenfo
