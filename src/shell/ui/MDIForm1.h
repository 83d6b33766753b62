// MDIForm1: the main window. From the top: the menu bar Menu1, the toolbar Picture5, the area
// the child windows open in, the status bar XPPanel3 with the hint line Label1, the working
// year Label2, the empty Label3 and the company name Label4.
//
// Building it hands the framework its MDI area, hint line and pop-up command handler; a close
// request of any kind runs ExitProgram instead of closing. The start-up shows or hides the
// toolbar and the status bar by the parameters; the company choice writes the year and the
// company; the company data window rewrites the company, and the backup window reads it.
#pragma once

#include "common/ui/forms/edit_popup.h"

#include <QMainWindow>
#include <QString>

class QAbstractButton;
class QLabel;
class QMdiArea;

namespace zenfo {

inline const QString MainWindowTitle = QStringLiteral(" Zenfo 9 - Contabilità Redidaduzodi  ");

class MDIForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit MDIForm1(QWidget* parent = nullptr);
  ~MDIForm1() override;

  QMdiArea* mdiArea() const { return mdiArea_; }
  // Toolbar button `index` ("Button(index)"), nullptr for an index without a button.
  QAbstractButton* toolbarButton(int index) const;

  void setToolbarVisible(bool visible);
  void setStatusBarVisible(bool visible);

  // The working year (its tooltip "Anno contabile corrente: " and the year) and the company name.
  void setWorkYearLabel(const QString& year);
  void setCompanyLabel(const QString& name);
  QString companyLabelText() const;

  // Enables the menu commands and toolbar buttons whose window is registered; the menus do it
  // again each time they open, the main window each time it shows.
  void refreshCommandStates();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildToolbar();
  QWidget* buildStatusBar();
  void LayoutStatusBar();

  QMdiArea* mdiArea_ = nullptr;
  QWidget* toolbar_ = nullptr;
  QWidget* statusBar_ = nullptr;
  QLabel* hintLabel_ = nullptr;
  QLabel* yearLabel_ = nullptr;
  QLabel* emptyLabel_ = nullptr;
  QLabel* companyLabel_ = nullptr;
  PopupCommandHandler previousPopupHandler_;
};

// The main window while it exists, nullptr otherwise.
MDIForm1* mainWindow();

// "Codice azienda: " and the code of the company in use.
void ShowCompanyCode();

} // namespace zenfo
