// The fixture of the Spesometro tests: the GUI test driver over a temporary data directory
// holding the VAT-code table (its codes given per test, "civa" open in its shared handle as
// start-up leaves it), the company AB of working year 2014 and the Spesometro windows
// registered. Windows open through their menu keys, as the operator opens them.
#pragma once

#include "spesometro/ui/ELENCO.h"
#include "spesometro/working_list.h"
#include "support/gui_test.h"

#include <QStringList>

namespace zenfo::test {

class SpesometroTest : public GuiTest {
 protected:
  void SetUp() override;

  // Writes the 25 rows of "civa" with these codes (missing ones empty) and opens it.
  void installVatCodes(const QStringList& codes);
  // The company-year's files with the chart "pc" open in the working context, and the lookup lists.
  void openChart();
  // A chart entry written directly: `type` "c", "f", "m" or "cc".
  static void putParty(const QString& key, const QString& name, const QString& type, const QString& vatNumber = {},
                       const QString& fiscalCode = {});

  // Opens ELENCO by the menu key, "e12" (2015) or "e12x" (2016).
  ELENCO* openSpesometro(const QString& key = QStringLiteral("e12"));

  // A row of `quadro` whose own text is `name`, its cells "c1", "c2"... and a party key.
  static WorkingRow sampleRow(Quadro quadro, const QString& name, const QString& partyKey = QString());
};

} // namespace zenfo::test
