// REGMOV: a small entry window written for the tests, built the way every window of the
// program is: its description, its control table and its handlers, nothing else. It registers
// a cash movement: two dates, a document number, an account found with F5, an amount, a kind,
// a payment method and a check box.
#pragma once

#include "common/currency.h"
#include "common/ui/forms/form.h"

#include <QString>
#include <vector>

namespace zenfo::test {

struct Movement {
  QString date;
  QString documentDate;
  QString number;
  QString account;
  Currency amount;
  bool income = true;
  QString method;
  bool preview = false;
};

class REGMOV : public Form {
 public:
  static constexpr char WindowName[] = "REGMOV";
  REGMOV();

  // What the window registered, and how often its load step ran (both for the tests).
  static std::vector<Movement> registered;
  static int loads;

 protected:
  void load() override;

 private:
  void registerMovement();
  void clearForNext();
};

// The lookup list of REGMOV's account field: a modal list that hands the chosen name back in
// LookupResult.
class LISTAMOV : public Form {
 public:
  static constexpr char WindowName[] = "LISTAMOV";
  LISTAMOV();

 protected:
  void load() override;

 private:
  void choose();
};

} // namespace zenfo::test
