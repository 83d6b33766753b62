// What the source reader process sends back over its standard output: frames of texts, each a
// kind byte, a count of texts and the texts, every count and length four bytes little-endian and
// every text UTF-8. A listing is one Tables frame; a table is a Fields frame, a Row frame per row
// (as many texts as fields), each after an UnreadableDate frame (the column's number) for a date
// of it read as empty and after one NumberCells frame (the columns' numbers) when cells of it hold
// numbers; either ends with End, or with one Failure frame holding the reason.
// A reader says it is Ready, once, before anything else. The tool hands it the file with an Open
// frame and asks for a table with a Request frame on the reader's standard input.
#pragma once

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace zenfo {

enum class FrameKind : char {
  Tables = 'T',
  Fields = 'F',
  Row = 'R',
  UnreadableDate = 'D',
  NumberCells = 'N',
  Failure = 'X',
  End = 'Z',
  Ready = 'P',
  Open = 'O',
  Request = 'Q'
};

void appendFrame(QByteArray& out, FrameKind kind, const QStringList& texts);

// The status a reader ends with when its memory limit refused what reading asked for: its
// answer stops there, and the tool says that the limit stopped it.
inline constexpr int ReaderOutOfMemoryExit = 75;

struct Frame {
  FrameKind kind = FrameKind::End;
  QStringList texts;
};

// Takes frames off the front of the bytes received so far. More than `byteLimit` bytes in all, a
// frame that declares more than `frameLimit` bytes, or an unknown kind, spoils the stream for good;
// what is held waiting for the rest of a frame stays within the frame limit.
class FrameParser {
 public:
  explicit FrameParser(qint64 byteLimit) : FrameParser(byteLimit, byteLimit) {}
  FrameParser(qint64 byteLimit, qint64 frameLimit) : byteLimit_(byteLimit), frameLimit_(frameLimit) {}
  void add(const QByteArray& bytes);
  // The next whole frame; nothing when more bytes are needed or the stream is spoilt.
  [[nodiscard]] std::optional<Frame> next();
  bool spoilt() const { return spoilt_; }
  // Bytes received that no whole frame took.
  bool pending() const { return buffer_.size() > offset_; }

 private:
  [[nodiscard]] bool take(qsizetype count, const char*& at);
  QByteArray buffer_;
  qsizetype offset_ = 0;
  qint64 byteLimit_;
  qint64 frameLimit_;
  qint64 received_ = 0;
  bool spoilt_ = false;
};

} // namespace zenfo
