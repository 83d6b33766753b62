// The page file "nn" as a notes window holds it: opened under a handle of the window's own (so
// the notebook and the notecards can be open together), pages read and stored by key. The open and
// the close are reported (archive 48, at 1291 and 1293), and so is a read that failed (at 1292);
// a store's status is its caller's to tell.
#pragma once

#include "common/lookups/look_up.h"
#include "common/text_too_long.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace zenfo {

class NotesPageFile {
 public:
  NotesPageFile() = default;
  NotesPageFile(const NotesPageFile&) = delete;
  NotesPageFile& operator=(const NotesPageFile&) = delete;
  ~NotesPageFile() { close(); }

  // False when the file did not open (reported).
  bool open();
  void close();
  bool isOpen() const { return handle_ != 0; }

  // The page's rich text into `page`: NotFound for a page without record; Failed when the file is
  // not open or the read failed (reported), and the page is then not to be written over.
  Lookup read(const QString& key, QString& page) const;
  // The page as it would be stored, when its record cannot hold it; `plainText` is its text, counted
  // as the operator counts it.
  [[nodiscard]] std::optional<TextTooLong> tooLong(const QString& richText, const QString& plainText) const;
  // Inserts or replaces the page; the engine's status.
  isam::Status store(const QString& key, const QString& richText) const;

 private:
  int32_t handle_ = 0;
};

} // namespace zenfo
