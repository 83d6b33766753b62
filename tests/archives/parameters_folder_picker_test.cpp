// The directory picker SCANN2: the folder it hands back in SelectedFolder, the way through the
// folders and drives, and the drive that cannot be read.
#include "archives/ui/SCANN2.h"
#include "archives/folder_picker.h"
#include "common/ui/forms/forms.h"
#include "common/globals.h"
#include "support/gui_test.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace zenfo::test {
namespace {

// Works the SCANN2 folder picker through its controls on two temporary folders that pose as
// drives, plus a third drive name with no folder behind it. The process's current folder is set to
// Fatture on the first drive, and that is where the picker opens. Each test hands pick a function
// that navigates and closes the window; the answer is then read from the global SelectedFolder,
// the only channel by which the picker returns it.
class FolderPickerTest : public GuiTest {
 protected:
  // Temporary paths go through pickerFolderName so that expected strings have the same form as the
  // picker's own. missingDrive is never created, and mkpath makes Fatture along with its
  // sub-folders.
  FolderPickerTest() {
    driveA = pickerFolderName(a_.path());
    driveB = pickerFolderName(b_.path());
    missingDrive = driveB + "-assente";
    for (const char* sub : {"Fatture/2016", "Fatture/2017", "Scansioni"}) QDir(driveA).mkpath(sub);
    QDir(driveB).mkpath("Archivio");
    QDir::setCurrent(driveA + "/Fatture");
  }
  // Shows the picker modally, as its callers do, and lets `drive` work it.
  void pick(const std::function<void(SCANN2&)>& drive) {
    // Registered before showModal, because the modal window has to be driven while that call is
    // still running.
    modals.expect("SCANN2", [drive](Form& form) { drive(static_cast<SCANN2&>(form)); });
    showModal(new SCANN2);
    processEvents();
  }
  static QTreeWidget* list(Form& w) { return w.control<QTreeWidget>("Dir1"); }
  // Searches all levels for an exact caption and returns null when it is not listed, which tests
  // use to prove a folder is absent.
  static QTreeWidgetItem* item(Form& w, const QString& caption) {
    const auto found = list(w)->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
  }
  // Opens a listed folder with the keyboard, as a double click does.
  static void openListed(Form& w, const QString& caption) {
    QTreeWidgetItem* it = item(w, caption);
    ASSERT_NE(it, nullptr) << caption.toStdString();
    // Selecting only highlights the row; it is the Return key that opens the folder.
    list(w)->setCurrentItem(it);
    pressKey(w, "Dir1", Qt::Key_Return);
  }
  // The drive must be one of those listed: findText gives -1 for an unknown name, which would
  // clear the selection instead.
  static void chooseDrive(Form& w, const QString& drive) {
    auto* combo = w.control<QComboBox>("Drive1");
    combo->setCurrentIndex(combo->findText(drive));
    processEvents();
  }

  QString driveA, driveB, missingDrive;

 private:
  QTemporaryDir a_, b_;
  // Installed before the constructor body fills in the drive names, which works because the lambda
  // reads them through this only when called. Being declared last, it is also destroyed first,
  // ahead of the strings it uses.
  ScopedHandler<DriveLister> drives_{setPickerDrivesForTests,
                                     [this] { return QStringList{driveA, driveB, missingDrive}; }};
};

TEST_F(FolderPickerTest, OkWithoutNavigatingReturnsTheCurrentFolder) {
  pick([&](SCANN2& w) {
    EXPECT_EQ(w.windowTitle(), "Selezione directory");
    EXPECT_EQ(w.text("Drive1"), driveA);
    // The way down from the drive and the folder's sub-folders.
    ASSERT_NE(item(w, "2016"), nullptr);
    ASSERT_NE(item(w, "2017"), nullptr);
    // Scansioni sits beside Fatture, not on the way down to it or inside it, so it is not shown.
    EXPECT_EQ(item(w, "Scansioni"), nullptr);
    click(w, "command1");
  });
  EXPECT_EQ(SelectedFolder, driveA + "/Fatture");
}

TEST_F(FolderPickerTest, OkReturnsTheOpenFolderNotTheHighlightedOne) {
  pick([&](SCANN2& w) {
    openListed(w, "2017");
    EXPECT_EQ(w.openFolder(), driveA + "/Fatture/2017");
    openListed(w, "Fatture");  // back up one folder
    // Highlights 2016 without opening it, so OK must still answer Fatture.
    list(w)->setCurrentItem(item(w, "2016"));
    click(w, "command1");
  });
  EXPECT_EQ(SelectedFolder, driveA + "/Fatture");
}

TEST_F(FolderPickerTest, AnotherDriveOpensAtItsRootAndKeepsItsFolder) {
  pick([&](SCANN2& w) {
    chooseDrive(w, driveB);
    EXPECT_EQ(w.openFolder(), driveB);
    openListed(w, "Archivio");
    chooseDrive(w, driveA);
    // Each drive remembers its own open folder: the first comes back at Fatture and the second,
    // below, at Archivio rather than at its root.
    EXPECT_EQ(w.openFolder(), driveA + "/Fatture");
    chooseDrive(w, driveB);
    EXPECT_EQ(w.openFolder(), driveB + "/Archivio");
    click(w, "command1");
  });
  EXPECT_EQ(SelectedFolder, driveB + "/Archivio");
}

TEST_F(FolderPickerTest, ADriveThatCannotBeReadIsRefusedSilently) {
  pick([&](SCANN2& w) {
    // Moves away from the starting folder first, so that falling back to the start instead of
    // staying put would be noticed.
    openListed(w, "2016");
    chooseDrive(w, missingDrive);
    EXPECT_EQ(w.text("Drive1"), driveA);
    EXPECT_EQ(w.openFolder(), driveA + "/Fatture/2016");
    click(w, "command1");
  });
  EXPECT_EQ(SelectedFolder, driveA + "/Fatture/2016");
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(FolderPickerTest, CancelEmptiesTheFolderAndTheCloseBoxKeepsTheLastOne) {
  // A known earlier value tells emptied from untouched: cancelling must clear it, while closing
  // the window must leave it even after another folder was opened.
  SelectedFolder = "/precedente";
  pick([](SCANN2& w) { click(w, "Command2"); });
  EXPECT_EQ(SelectedFolder, "");

  SelectedFolder = "/precedente";
  pick([](SCANN2& w) {
    openListed(w, "2016");
    w.close();
  });
  EXPECT_EQ(SelectedFolder, "/precedente");
}

TEST(FolderPickerNames, TheRootKeepsItsSlashOtherFoldersDoNot) {
  EXPECT_EQ(pickerFolderName("/"), "/");
  EXPECT_EQ(pickerFolderName("/home/ufficio/"), "/home/ufficio");
  // Both drives contain this path and the deeper one wins. In the next case "/media/usbkey" merely
  // starts with the same letters, so whole folder names must match and it belongs to "/".
  EXPECT_EQ(driveOf("/media/usb/foto", {"/", "/media/usb"}), "/media/usb");
  EXPECT_EQ(driveOf("/media/usbkey", {"/", "/media/usb"}), "/");
  EXPECT_EQ(pickerDrives().value(0), "/");
}

} // namespace
} // namespace zenfo::test
