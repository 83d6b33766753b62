// The ground the withholding and certification tests stand on: company AB ("ROSSI SRL") with its
// file set of one year, "pr" and "pc" open as the company choice leaves them, and a small chart of
// suppliers, agents and customers.
#pragma once

#include <QString>

namespace zenfo::test {

// The file set of `year` under DataPath and the chart: the group "Fornitori" 00002, the account
// "Spese varie" 00053, the customer "Bianchi Srl" 00060, the suppliers "Verdi Spa" 00061 and
// "Viola Snc" 00062, the agent "Agenzia Rossi" 00063. Sets CompanyCode, CompanyName and WorkYear.
void openPayeeChartYear(const QString& year);

// One new account of the chart: a group ("m") is its own group, any other account is under
// "Fornitori".
void putChartAccount(const QString& key, const QString& name, const QString& kind);

} // namespace zenfo::test
