// The parametric list windows of customers (sps) and suppliers (spsforn): the column boxes, the
// line width they make, the preview box and "OK".
#pragma once

#include "common/ui/forms/form.h"
#include "masterdata/party_record.h"

#include <vector>

namespace zenfo {

class PartyListForm : public Form {
 public:
  PartyListForm(const QString& name, const QString& caption, PartyKind kind);

 private:
  std::vector<int> tickedBoxes() const;
  void showWidth();
  void print();

  PartyKind kind_;
};

} // namespace zenfo
