// The main window's company label belongs to the shell; the archive windows that change the
// company in use's name tell it through this hook, which the shell connects when it builds the
// main window. Until then nothing is shown anywhere.
#pragma once

#include <QString>

#include <functional>

namespace zenfo {

using CompanyLabelHook = std::function<void(const QString& companyName)>;

// Returns the previous hook; an empty hook goes back to doing nothing.
CompanyLabelHook setCompanyLabelHook(CompanyLabelHook hook);
void showCompanyLabel(const QString& companyName);

} // namespace zenfo
