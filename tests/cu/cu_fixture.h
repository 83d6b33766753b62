// The fixture of the certification windows' tests: the GUI driver over a temporary data
// directory with company AB's file set of the working year and the chart of
// support/payee_chart.h, and both windows registered. Tests run once per edition.
#pragma once

#include "common/globals.h"
#include "cu/ui/cu_window.h"
#include "support/gui_test.h"

#include <QString>

namespace zenfo::test {

class CuWindowTest : public GuiTest, public ::testing::WithParamInterface<CuEditionId> {
 protected:
  void SetUp() override;

  const CuEdition& edition() const { return cuEdition(GetParam()); }
  // Opens the edition's window through its command; the year check's message, when any, stays
  // recorded.
  CuWindow& open();

  // Types a payee's fiscal code, surname and first name into the fields.
  static void typePayee(CuWindow& w, const QString& fiscalCode, const QString& surname, const QString& firstName = {});
  static QString cell(CuWindow& w, int row, int column);
  static void chooseRow(CuWindow& w, int row);  // from 0, as a click on it
};

// The edition's name for the test list: "Cu2015", "Cu2016".
std::string editionName(const ::testing::TestParamInfo<CuEditionId>& info);

} // namespace zenfo::test
