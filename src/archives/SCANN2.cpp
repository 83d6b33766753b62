/*
 * Lets the operator walk through drives and folders and hands the choice back in the global
 * SelectedFolder. The state is folder_, the open folder: the load, a folder activated in the tree
 * and a drive picked in the combo all change it through open, which remembers it for its drive,
 * moves the combo and rebuilds the tree. While the code itself changes the combo, selectingDrive_
 * is up, so chooseDrive does not take that for the operator's choice.
 */
#include "archives/SCANN2.h"

#include "archives/folder_picker.h"
#include "common/forms/forms.h"
#include "common/globals.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

namespace zenfo {

namespace {

FormSpec scann2Spec() {
  FormSpec spec;
  spec.name = SCANN2::WindowName;
  spec.caption = QStringLiteral("Selezione directory");
  spec.width = 6150;
  spec.height = 3015;
  spec.placement = Placement::Centred;
  spec.defaultButton = QStringLiteral("command1");
  spec.background = QColor(0xED, 0xED, 0xE8);
  return spec;
}

ControlTable scann2Controls() {
  return {
      ctl::label("Label1", QStringLiteral("Directory"), 120, 60, 3975, 255),
      ctl::tree("Dir1", 120, 300, 3975, 1440).tabIndex(0),
      ctl::label("Label2", QStringLiteral("Unità"), 120, 1890, 3975, 255),
      ctl::combo("Drive1", 120, 2130, 3975, 315).tabIndex(1),
      ctl::button("command1", QStringLiteral("OK"), 4440, 300, 1455, 375).tabIndex(2),
      ctl::button("Command2", QStringLiteral("&Annulla"), 4440, 780, 1455, 375).tabIndex(3),
  };
}

constexpr int PathRole = Qt::UserRole;

} // namespace

SCANN2::SCANN2() : Form(scann2Spec(), scann2Controls()) {
  // A double click or Enter on a folder opens it.
  connect(control<QTreeWidget>("Dir1"), &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { open(item->data(0, PathRole).toString()); });
  onClick("Drive1", [this] { chooseDrive(); });
  onClick("command1", [this] {
    SelectedFolder = folder_;
    unload();
  });
  onClick("Command2", [this] {
    SelectedFolder.clear();
    unload();
  });
}

void SCANN2::load() {
  drives_ = pickerDrives();
  // Filling an empty combo makes its first entry current; without the flag that could open the
  // first drive before the current directory is shown.
  selectingDrive_ = true;
  control<QComboBox>("Drive1")->addItems(drives_);
  selectingDrive_ = false;
  open(pickerFolderName(QDir::currentPath()));
}

void SCANN2::open(const QString& folder) {
  folder_ = folder;
  const QString drive = driveOf(folder_, drives_);
  // Only a folder that belongs to a listed drive is remembered, so no entry is kept under an empty
  // drive name.
  if (!drive.isEmpty()) lastFolderOnDrive_[drive] = folder_;
  selectDriveOf(folder_);
  showFolders();
}

// The way down from the drive's root to the open folder, each step open, then the open
// folder's sub-folders.
void SCANN2::showFolders() {
  auto* tree = control<QTreeWidget>("Dir1");
  tree->clear();
  const QString drive = driveOf(folder_, drives_);
  // With drive "/mnt/a" and folder "/mnt/a/x/y" the rest splits into x and y, giving three steps.
  // When no drive matches, the folder is the only step, so the chain is never empty and parent is
  // set after the loop.
  QStringList chain{drive.isEmpty() ? folder_ : drive};
  if (!drive.isEmpty()) {
    QString path = drive;
    for (const QString& part : folder_.mid(drive.size()).split(u'/', Qt::SkipEmptyParts)) {
      path = pickerFolderName(path + u'/' + part);
      chain << path;
    }
  }
  QTreeWidgetItem* parent = nullptr;
  for (const QString& path : chain) {
    const QString caption = path == chain.first() ? path : QFileInfo(path).fileName();
    auto* item = parent ? new QTreeWidgetItem(parent, {caption}) : new QTreeWidgetItem(tree, {caption});
    item->setData(0, PathRole, path);
    item->setExpanded(true);
    parent = item;
  }
  for (const QString& sub : subFolders(folder_)) {
    auto* item = new QTreeWidgetItem(parent, {QFileInfo(sub).fileName()});
    item->setData(0, PathRole, sub);
  }
  parent->setExpanded(true);
  tree->setCurrentItem(parent);
}

void SCANN2::chooseDrive() {
  if (selectingDrive_) return;
  const QString drive = text("Drive1");
  if (drive.isEmpty()) return;
  // A drive already visited reopens at its last open folder, any other at its root.
  const QString folder = lastFolderOnDrive_.value(drive, drive);
  // A drive that cannot be read is refused without a word: the list goes back to the drive
  // of the open folder.
  if (!folderReadable(folder)) {
    // The remembered folder may be gone while the drive still reads: its root opens then.
    // Otherwise folder_ and the tree stay as they are.
    if (folderReadable(drive)) {
      open(drive);
    } else {
      selectDriveOf(folder_);
    }
    return;
  }
  open(folder);
}

void SCANN2::selectDriveOf(const QString& folder) {
  selectingDrive_ = true;
  auto* combo = control<QComboBox>("Drive1");
  // When the folder lies on no listed drive, findText gives -1 and the combo shows no choice.
  combo->setCurrentIndex(combo->findText(driveOf(folder, drives_)));
  selectingDrive_ = false;
}

} // namespace zenfo
