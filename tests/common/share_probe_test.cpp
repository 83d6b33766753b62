// The look at the data folder's share at start-up: the mount that holds it named by its kind and
// options (the system's table stood in for, as the shares themselves cannot be mounted here),
// and a lock on a scratch file seen by a second opening.
#include "common/share_probe.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zenfo {
namespace {

class ShareProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    path = QDir(folder.path()).canonicalPath();
  }
  void TearDown() override { setMountTableReader({}); }
  // A mount table whose last mount holds the folder (or its parent, with `above`).
  void mountAs(const QString& kind, const QString& source, const QString& options, bool above = false) {
    const QString point = above ? QDir(path).absoluteFilePath("..") : path;
    QString escaped = QDir::cleanPath(point);
    escaped.replace(" ", "\\040");
    const QString table = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                          "40 22 0:50 / " + escaped + " rw,relatime shared:30 - " + kind + " " + source + " " +
                          options + "\n";
    setMountTableReader([table] { return table; });
  }
  QTemporaryDir folder;
  QString path;
};

TEST_F(ShareProbe, SharesThatKeepNoLocksBetweenWorkstationsAreRefusedInItalian) {
  struct Case {
    const char* kind;
    const char* source;
    const char* options;
    const char* fault;  // nullptr: let through
  } cases[] = {
      {"fuse.sshfs", "studio@server:/dati", "rw,user_id=1000,group_id=1000", "è su una condivisione sshfs"},
      {"fuse", "sshfs#studio@server:/dati", "rw,user_id=1000", "è su una condivisione sshfs"},
      // sshfs mounted with "-o subtype=archivio", or with no subtype: its kind hides it.
      {"fuse.archivio", "studio@server:/dati", "rw,user_id=1000,group_id=1000", "FUSE (fuse.archivio)"},
      {"fuse", "studio@server:/dati", "rw,user_id=1000,group_id=1000", "FUSE (fuse)"},
      {"fuseblk", "/dev/sdb1", "rw,user_id=0,group_id=0,allow_other", nullptr},  // a local disk through FUSE
      {"fusectl", "fusectl", "rw", nullptr},
      {"nfs", "server:/dati", "rw,vers=3,nolock,proto=tcp", "NFS montata senza il servizio dei blocchi (nolock)"},
      {"nfs4", "server:/dati", "rw,vers=4.2,local_lock=posix", "restano sulla postazione (local_lock=posix)"},
      {"cifs", "//server/dati", "rw,vers=3.1.1,nobrl,cache=strict", "SMB montata senza i blocchi dei record (nobrl)"},
      {"nfs4", "server:/dati", "rw,vers=4.2,local_lock=none", nullptr},
      {"nfs", "server:/dati", "rw,vers=3,local_lock=none", nullptr},
      {"cifs", "//server/dati", "rw,vers=3.1.1,cache=strict", nullptr},
      {"ext4", "/dev/sdb1", "rw", nullptr},
      {"tmpfs", "tmpfs", "rw,size=100m", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind + std::string(" ") + c.options);
    for (const bool above : {false, true}) {
      mountAs(c.kind, c.source, c.options, above);
      const std::optional<QString> reason = unsafeShareReason(folder.path());
      ASSERT_EQ(reason.has_value(), c.fault != nullptr);
      if (!reason) continue;
      EXPECT_TRUE(reason->startsWith("La cartella dei dati " + folder.path() + " ")) << reason->toStdString();
      EXPECT_TRUE(reason->contains(QString::fromUtf8(c.fault))) << reason->toStdString();
      EXPECT_TRUE(reason->endsWith("Il programma verrà chiuso."));
    }
  }
  // The probe leaves nothing behind in the folder.
  EXPECT_TRUE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(ShareProbe, OnlyTheMountThatHoldsTheFolderCounts) {
  // An sshfs mount beside the folder, not over it, and a later local mount over an sshfs one.
  const QString table = "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                        "41 22 0:51 / " + path + "-altro rw - fuse.sshfs studio@server:/altro rw\n"
                        "42 22 0:52 / " + path + " rw - fuse.sshfs studio@server:/dati rw\n"
                        "43 42 0:53 / " + path + " rw - ext4 /dev/sdb1 rw\n";
  setMountTableReader([&] { return table; });
  EXPECT_EQ(unsafeShareReason(folder.path()), std::nullopt);
  // The system's own table and lock: the test's folder is on a disk that keeps its locks.
  setMountTableReader({});
  EXPECT_EQ(unsafeShareReason(folder.path()), std::nullopt);
  // A folder that is not there is not judged.
  EXPECT_EQ(unsafeShareReason(folder.path() + "/manca"), std::nullopt);
}

} // namespace
} // namespace zenfo
