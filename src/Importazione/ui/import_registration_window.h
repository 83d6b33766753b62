// The import tool's registration windows, RCLIENTE "Registrazione cliente" and regforn
// "Registrazione fornitore": shown modally once per source row, pre-filled from ImportValues,
// closing after the row is registered or skipped. Either one may end the whole run.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "masterdata/party_record.h"

namespace zenfo::importazione {

class ImportRegistrationWindow : public Form {
  Q_OBJECT

 public:
  ImportRegistrationWindow(const QString& name, const QString& caption, PartyKind kind);

  PartyKind kind() const { return kind_; }
  // What opening the terms list does: the list filled again from "cpag", nothing chosen.
  void refillPaymentTerms();

 protected:
  void load() override;
  bool queryClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fillPaymentTermsList();
  void chooseDefaultTerms();
  void registerRow();
  void askToEnd(const QString& question);

  PartyKind kind_;
  FieldBindings<PartyEntry> fields_;
};

class RCLIENTE : public ImportRegistrationWindow {
  Q_OBJECT

 public:
  static constexpr char WindowName[] = "RCLIENTE";
  RCLIENTE() : ImportRegistrationWindow(WindowName, QStringLiteral("Registrazione cliente"), PartyKind::Customer) {}
};

class regforn : public ImportRegistrationWindow {
  Q_OBJECT

 public:
  static constexpr char WindowName[] = "regforn";
  regforn() : ImportRegistrationWindow(WindowName, QStringLiteral("Registrazione fornitore"), PartyKind::Supplier) {}
};

} // namespace zenfo::importazione
