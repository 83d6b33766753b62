// The registration windows of customers (RCLIENTE) and suppliers (regforn): the tabs of
// PartyWindow and "&Registra", which registers the party and empties the window for the next.
#pragma once

#include "masterdata/ui/party_window.h"

namespace zenfo {

class PartyRegistrationForm : public PartyWindow {
 public:
  PartyRegistrationForm(const QString& name, const QString& caption, PartyKind kind);

 protected:
  void load() override;

 private:
  void registerEntry();
};

} // namespace zenfo
