// anpc1: the confirmation of a deletion from the chart. It names the record (the deletion
// window's name field) and deletes the record whose key the deletion window left in
// ExchangeCode.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class anpc1 : public Form {
 public:
  explicit anpc1(const QString& name);

 protected:
  void load() override;

 private:
  void confirm();

  QString name_;
};

} // namespace zenfo
