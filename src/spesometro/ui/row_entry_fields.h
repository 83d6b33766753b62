// The fields of an entry that adds rows one at a time: those typed afresh for each row, which
// clear once the row is in, and those the next row keeps (its boxes, its rental kind).
#pragma once

#include "common/ui/forms/field_bindings.h"

namespace zenfo {

template <class Entry>
struct RowEntryFields {
  explicit RowEntryFields(Form& form) : typed(form), kept(form) {}

  Entry read() const { return kept.read(typed.read()); }

  FieldBindings<Entry> typed;
  FieldBindings<Entry> kept;
};

} // namespace zenfo
