// The fixture of the bank tests: the GUI test driver over company AB's 2016 files as a new
// company gets them (the cash account "99999" in "cc", "cx" empty, "conto" at 50, "mcc" at 0),
// with "pr" open in the working context as the company choice leaves it. Helpers put accounts and
// movements in directly and read the files back.
#pragma once

#include "common/currency.h"
#include "common/records/bank_records.h"
#include "support/gui_test.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

class QComboBox;

namespace zenfo::test {

class BankTest : public GuiTest {
 protected:
  void SetUp() override;

  static void putAccount(const QString& key, const QString& name, double balance = 0, double extra = 0);
  static void putMovement(const QString& key, const QString& account, const QString& date, double debit,
                          double credit);
  static void removeMovement(const QString& key);
  [[nodiscard]] static std::optional<BankAccountRecord> account(const QString& key);
  static Currency balance(const QString& key);
  static std::vector<std::string> dump(std::string_view prefix);
  [[nodiscard]] static std::optional<int32_t> counter(const std::string& name);
  static void setCounter(const std::string& name, int32_t value);

  // The texts and keys a combo lists.
  static QStringList comboTexts(const QComboBox* combo);
  static QStringList comboKeys(const QComboBox* combo);
  // Chooses the item at `index` as the operator would.
  static void choose(QComboBox* combo, int index);
};

} // namespace zenfo::test
