#include "archives/backup_archive.h"

#include "archives/archive_file_moves.h"
#include "common/file_replacement.h"
#include "archives/program_file_names.h"
#include "platform/seam.h"

#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>

#include <cstdio>
#include <vector>

namespace zenfo {

namespace {

Seam<bool> writeFault;

struct WriteState {
  const BackupProgress* progress = nullptr;
  int lastShown = -1;
};

void showProgress(zip_t*, double done, void* data) {
  auto* state = static_cast<WriteState*>(data);
  const int percent = int(done * 100.0);
  if (percent == state->lastShown || !*state->progress) return;
  state->lastShown = percent;
  (*state->progress)(percent);
}

// Past the first half the fault cuts the write short, so the partial archive is really written.
int cancelOnFault(zip_t*, void* data) {
  auto* state = static_cast<WriteState*>(data);
  return writeFault.get() && state->lastShown >= 50 ? 1 : 0;
}

QString toQt(const char* text) { return QString::fromUtf8(text); }

} // namespace

void setBackupWriteFaultForTests(bool on) { writeFault.set(on); }

int writeBackupArchive(const QString& zipPath, const QStringList& files, const BackupProgress& progress,
                       QString* failedFile) {
  const QFileInfo target(zipPath);
  // The temporary archive lives beside the target, so the last step is a rename on one file
  // system that replaces the old archive in one go.
  QTemporaryFile temporary(target.absolutePath() + u'/' + target.completeBaseName() + QStringLiteral(".XXXXXX.tmp"));
  if (!temporary.open()) return BackupCannotCreate;
  const QByteArray temporaryName = QFile::encodeName(temporary.fileName());

  int error = 0;
  zip_t* archive = zip_open(temporaryName.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) return BackupCannotCreate;
  for (const QString& file : files) {
    zip_source_t* source = zip_source_file(archive, QFile::encodeName(file).constData(), 0, -1);
    const QByteArray entry = QFileInfo(file).fileName().toUtf8();
    if (!source || zip_file_add(archive, entry.constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
      if (source) zip_source_free(source);
      zip_discard(archive);
      if (failedFile) *failedFile = file;
      return BackupCannotAdd;
    }
  }
  WriteState state{&progress, -1};
  zip_register_progress_callback_with_state(archive, 0.01, showProgress, nullptr, &state);
  zip_register_cancel_callback_with_state(archive, cancelOnFault, nullptr, &state);
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    return BackupCannotWrite;
  }
  if (std::rename(temporaryName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
    return BackupCannotReplace;
  QFile::setPermissions(target.absoluteFilePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                       QFile::WriteGroup | QFile::ReadOther);
  if (progress) progress(100);
  return BackupDone;
}

namespace {

struct Entry {
  zip_uint64_t index = 0;
  QString name;
  QString diskName;
};

// Every entry must name one of the program's files by its bare name, each disk file once.
bool checkEntries(zip_t* archive, std::vector<Entry>& entries, RestoreOutcome& outcome) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  QSet<QString> seen;
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    const QString name = raw ? toQt(raw) : QString();
    const bool bare = !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u':');
    const QString diskName = bare ? programDiskName(name) : QString();
    EntryRefusal refusal = EntryRefusal::None;
    if (!bare)
      refusal = EntryRefusal::FolderPart;
    else if (parseProgramFileName(name).kind == ProgramFileKind::None)
      refusal = EntryRefusal::NotProgramFile;
    else if (seen.contains(diskName.toLower()))
      refusal = EntryRefusal::Repeated;
    if (refusal != EntryRefusal::None) {
      outcome = {RestoreRefusedEntry, name, refusal};
      return false;
    }
    seen.insert(diskName.toLower());
    entries.push_back({zip_uint64_t(i), name, diskName});
  }
  return true;
}

bool extract(zip_t* archive, const Entry& entry, const QString& folder, const BackupProgress& progress) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, entry.index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) return false;
  zip_file_t* in = zip_fopen_index(archive, entry.index, 0);
  if (!in) return false;
  QFile out(folder + entry.diskName);
  bool ok = out.open(QIODevice::WriteOnly | QIODevice::NewOnly);
  zip_uint64_t written = 0;
  char buffer[64 * 1024];
  while (ok) {
    const zip_int64_t read = zip_fread(in, buffer, sizeof buffer);
    if (read < 0) ok = false;
    if (read <= 0) break;
    ok = out.write(buffer, read) == read;
    written += zip_uint64_t(read);
    if (written > stat.size) ok = false;
    if (progress && stat.size > 0) progress(int(written * 100 / stat.size));
  }
  // Closing checks the entry's checksum.
  if (zip_fclose(in) != 0) ok = false;
  return ok && written == stat.size && out.flush();
}

// The archive open with its entries checked; nullptr, with `outcome` saying why, otherwise.
zip_t* openChecked(const QString& zipPath, std::vector<Entry>& entries, RestoreOutcome& outcome) {
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive) {
    outcome = {RestoreCannotOpen, {}};
    return nullptr;
  }
  if (checkEntries(archive, entries, outcome)) return archive;
  zip_discard(archive);
  return nullptr;
}

} // namespace

RestoreOutcome checkBackupArchive(const QString& zipPath) {
  RestoreOutcome outcome;
  std::vector<Entry> entries;
  if (zip_t* archive = openChecked(zipPath, entries, outcome)) zip_discard(archive);
  return outcome;
}

RestoreOutcome restoreBackupArchive(const QString& zipPath, const QString& dataPath, bool withCommonFiles,
                                    const BackupProgress& progress) {
  RestoreOutcome outcome;
  std::vector<Entry> entries;
  zip_t* archive = openChecked(zipPath, entries, outcome);
  if (!archive) return outcome;
  const WorkFolder staging(dataPath);
  if (!staging.isValid()) {
    zip_discard(archive);
    return {RestoreCannotExtract, {}};
  }
  std::vector<FileMove> moves;
  for (const Entry& entry : entries) {
    if (!withCommonFiles && isCommonFile(entry.name)) continue;
    if (!extract(archive, entry, staging.path(), progress)) {
      zip_discard(archive);
      return {RestoreCannotExtract, entry.name};
    }
    moves.push_back({staging.path() + entry.diskName, dataPath + entry.diskName});
  }
  zip_discard(archive);
  QStringList stale;
  QSet<QString> restored;
  for (const FileMove& move : moves) restored.insert(move.to);
  for (const FileMove& move : moves) {
    if (parseProgramFileName(QFileInfo(move.to).fileName()).kind != ProgramFileKind::KeyedFile) continue;
    const QString base = move.to.left(move.to.size() - 4);
    for (const char* extension : {".ISD", ".ISF", ".ISM"}) {
      const QString sibling = base + QLatin1String(extension);
      if (!restored.contains(sibling) && !stale.contains(sibling)) stale << sibling;
    }
  }
  const WorkFolder aside(dataPath);
  if (!aside.isValid() || !replaceFilesAllOrNothing(moves, aside.path(), stale)) return {RestoreCannotReplace, {}};
  return outcome;
}

} // namespace zenfo
