/*
 * Builds the folder windows and runs their folder tree and drive list. Every move goes through
 * open(), which records the folder, remembers it for its drive, selects that drive in the combo
 * and redraws the tree. start() must run first, because it loads the drives that open() looks the
 * folder up in. The flag selectingDrive_ marks changes the code itself makes to the combo, so that
 * they are not taken for the operator's choice.
 */
#include "archives/ui/folder_browser.h"

#include "archives/folder_picker.h"
#include "common/ui/forms/forms.h"

#include <QComboBox>
#include <QFileInfo>
#include <QTreeWidget>

namespace zenfo {

FormSpec folderWindowSpec(const char* name, const FolderWindowLayout& layout) {
  FormSpec spec;
  spec.name = QString::fromLatin1(name);
  spec.caption = layout.caption;
  spec.width = 6150;
  spec.height = layout.height;
  spec.placement = Placement::Centred;
  spec.background = QColor(0xED, 0xED, 0xE8);
  return spec;
}

ControlTable folderWindowControls(const FolderWindowLayout& layout) {
  return {
      ctl::label("Label1", layout.heading, 120, 60, layout.headingWidth, 255),
      ctl::tree("Dir1", 120, layout.listTop, 3975, 1440).tabIndex(0),
      ctl::label("Label2", QStringLiteral("Unità"), 120, layout.driveCaptionTop, 3975, 255),
      ctl::combo("Drive1", 120, layout.driveTop, 3975, 315).tabIndex(1),
      ctl::button("command1", QStringLiteral("OK"), 4440, layout.listTop, 1455, 375).tabIndex(2),
      ctl::button("Command2", QStringLiteral("&Annulla"), 4440, layout.listTop + 480, 1455, 375).tabIndex(3),
  };
}

namespace {
// The full path is stored on each tree item, since the caption mostly shows just the last part of
// it.
constexpr int PathRole = Qt::UserRole;
} // namespace

FolderBrowser::FolderBrowser(Form& form) : form_(form) {
  // A double click or Enter on a folder opens it.
  QObject::connect(form_.control<QTreeWidget>("Dir1"), &QTreeWidget::itemActivated, &form_,
                   [this](QTreeWidgetItem* item) { open(item->data(0, PathRole).toString()); });
  form_.onClick("Drive1", [this] { chooseDrive(); });
}

void FolderBrowser::start(const QString& folder) {
  drives_ = pickerDrives();
  // Filling the combo can select an entry and so run chooseDrive(), which would open a folder
  // before the one asked for.
  selectingDrive_ = true;
  auto* combo = form_.control<QComboBox>("Drive1");
  combo->clear();
  combo->addItems(drives_);
  selectingDrive_ = false;
  open(pickerFolderName(folder));
}

void FolderBrowser::open(const QString& folder) {
  folder_ = folder;
  const QString drive = driveOf(folder_, drives_);
  // Lets chooseDrive() return to this folder when the operator leaves the drive and comes back.
  if (!drive.isEmpty()) lastFolderOnDrive_[drive] = folder_;
  selectDriveOf(folder_);
  showFolders();
}

// The way down from the drive's root to the open folder, each step open, then the open
// folder's sub-folders.
void FolderBrowser::showFolders() {
  auto* tree = form_.control<QTreeWidget>("Dir1");
  tree->clear();
  const QString drive = driveOf(folder_, drives_);
  // With drive "C:/" and folder "C:/Dati/Anno", the rest "Dati/Anno" gives two parts, so the chain
  // has three entries: the drive, "Dati" and "Anno". A folder on no listed drive is a chain of
  // one.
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
    // The first entry shows its whole path, because the file name of a root such as "C:/" is
    // empty.
    const QString caption = path == chain.first() ? path : QFileInfo(path).fileName();
    auto* item = parent ? new QTreeWidgetItem(parent, {caption}) : new QTreeWidgetItem(tree, {caption});
    item->setData(0, PathRole, path);
    item->setExpanded(true);
    parent = item;
  }
  // The chain has at least one entry, so `parent` is now the item of the open folder and never
  // null.
  for (const QString& sub : subFolders(folder_)) {
    auto* item = new QTreeWidgetItem(parent, {QFileInfo(sub).fileName()});
    item->setData(0, PathRole, sub);
  }
  parent->setExpanded(true);
  tree->setCurrentItem(parent);
}

void FolderBrowser::chooseDrive() {
  if (selectingDrive_) return;
  const QString drive = form_.text("Drive1");
  if (drive.isEmpty()) return;
  // The folder last opened on that drive, or the drive itself when none has been opened there yet.
  const QString folder = lastFolderOnDrive_.value(drive, drive);
  // A drive that cannot be read is refused without a word: the list goes back to the drive
  // of the open folder.
  if (!folderReadable(folder)) {
    // The remembered folder may be gone while the drive still reads; then the drive's root opens
    // instead.
    if (folderReadable(drive)) {
      open(drive);
    } else {
      selectDriveOf(folder_);
    }
    return;
  }
  open(folder);
}

void FolderBrowser::selectDriveOf(const QString& folder) {
  selectingDrive_ = true;
  auto* combo = form_.control<QComboBox>("Drive1");
  // A folder on no listed drive leaves the combo without a choice when findText returns -1.
  combo->setCurrentIndex(combo->findText(driveOf(folder, drives_)));
  selectingDrive_ = false;
}

} // namespace zenfo
