/*
 * Turns frames into bytes and bytes back into frames. appendFrame adds to the caller's buffer;
 * FrameParser is fed through add() and drained by calling next() until it returns nothing. Between
 * calls it keeps the unread bytes, the offset of the first one and a spoilt flag that nothing here
 * clears.
 */
#include "Importazione/source_frames.h"

#include <algorithm>

namespace zenfo {

namespace {

void appendCount(QByteArray& out, quint32 value) {
  const char bytes[4] = {char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF),
                         char((value >> 24) & 0xFF)};
  out.append(bytes, 4);
}

// Read as unsigned, since a plain char of 0x80 or more may be negative and would fill the higher
// bytes with ones.
quint32 countAt(const char* at) {
  const auto* b = reinterpret_cast<const unsigned char*>(at);
  return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

// A kind added to FrameKind must be listed here too, or next() spoils the stream on it.
bool knownKind(char kind) {
  switch (FrameKind(kind)) {
    case FrameKind::Tables: case FrameKind::Fields: case FrameKind::Row: case FrameKind::UnreadableDate:
    case FrameKind::NumberCells:
    case FrameKind::Failure: case FrameKind::End: case FrameKind::Ready: case FrameKind::Open:
    case FrameKind::Request:
      return true;
  }
  return false;
}

} // namespace

void appendFrame(QByteArray& out, FrameKind kind, const QStringList& texts) {
  out.append(char(kind));
  appendCount(out, quint32(texts.size()));
  for (const QString& text : texts) {
    const QByteArray utf8 = text.toUtf8();
    appendCount(out, quint32(utf8.size()));
    out.append(utf8);
  }
}

void FrameParser::add(const QByteArray& bytes) {
  // Counts bytes already taken as well, so the limit holds for the whole stream.
  received_ += bytes.size();
  if (received_ > byteLimit_) spoilt_ = true;
  if (spoilt_) return;
  // Keep the buffer from growing with what was taken already.
  if (offset_ > 0 && offset_ >= buffer_.size() / 2) {
    buffer_.remove(0, offset_);
    offset_ = 0;
  }
  buffer_.append(bytes);
}

bool FrameParser::take(qsizetype count, const char*& at) {
  if (buffer_.size() - offset_ < count) return false;
  at = buffer_.constData() + offset_;
  offset_ += count;
  return true;
}

std::optional<Frame> FrameParser::next() {
  if (spoilt_) return std::nullopt;
  const qsizetype start = offset_;
  // Rewinds to the kind byte, so an incomplete frame is parsed afresh once more bytes arrive.
  const auto needMore = [&] {
    offset_ = start;
    return std::nullopt;
  };
  const char* at = nullptr;
  if (!take(5, at)) return needMore();
  if (!knownKind(at[0])) {
    spoilt_ = true;
    return std::nullopt;
  }
  Frame frame{FrameKind(at[0]), {}};
  const quint32 count = countAt(at + 1);
  // Every text takes four bytes at least, so a count beyond the limit cannot be honest.
  if (qint64(count) * 4 > frameLimit_) {
    spoilt_ = true;
    return std::nullopt;
  }
  frame.texts.reserve(qsizetype(std::min<quint32>(count, 4096)));
  for (quint32 i = 0; i < count; ++i) {
    if (!take(4, at)) return needMore();
    const quint32 length = countAt(at);
    // Checked before waiting for the text: with a limit of 100, a first text declaring 92 bytes
    // spoils the stream at once, as 9 + 92 > 100.
    if (qint64(offset_ - start) + qint64(length) > frameLimit_) {
      spoilt_ = true;
      return std::nullopt;
    }
    if (!take(qsizetype(length), at)) return needMore();
    frame.texts << QString::fromUtf8(at, qsizetype(length));
  }
  return frame;
}

} // namespace zenfo
