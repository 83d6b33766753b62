// The toolbar's fifteen buttons: shortcuts to windows of the menu (opened through the same
// dispatch) and the shell's own actions, exit, window arrangement and the calculator.
#pragma once

#include <QString>
#include <vector>

namespace zenfo {

inline const QString BackupGuardText =
    QStringLiteral("Le finestre non risultano tutte chiuse. Per effettuare il backup chiudere le finestre.");

struct ToolbarButton {
  enum Action { Exit, Arrange, Calculator, Command };
  int index;        // of the control array Button
  int left;         // twips
  QString tooltip;
  Action action;
  QString commandKey;  // Command: the menu command whose window the button opens
  // The button's own text and title for the all-windows-closed rule; empty: the command's own.
  QString guardText;
  QString guardTitle;
};

// Left to right.
const std::vector<ToolbarButton>& toolbarButtons();
const ToolbarButton* findToolbarButton(int index);

// A click on button `index`: clears the hint line, then the button's action.
void DispatchToolbarButton(int index);

// "Disponi finestre": the child windows in a cascade.
void arrangeWindows();

// "Calcolatrice": the desktop's calculator, or a message saying none is installed.
void runCalculator();

} // namespace zenfo
