// The frames the source reader sends back: taken whole however the bytes are split, and a stream
// that is cut short, of an unknown kind or larger than the limit never taken for an answer.
#include "Importazione/source_frames.h"

#include <gtest/gtest.h>

namespace zenfo::test {
namespace {

QByteArray sample() {
  QByteArray out;
  appendFrame(out, FrameKind::Fields, {"Nome", QString::fromUtf8("Città")});
  appendFrame(out, FrameKind::Row, {"", QString::fromUtf8("Forlì")});
  appendFrame(out, FrameKind::End, {});
  return out;
}

TEST(SourceFrames, AreTakenWholeWhicheverWayTheBytesArrive) {
  const QByteArray bytes = sample();
  for (const qsizetype piece : {qsizetype(1), qsizetype(3), bytes.size()}) {
    FrameParser parser(1 << 20);
    std::vector<Frame> frames;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
      parser.add(bytes.mid(at, piece));
      while (auto frame = parser.next()) frames.push_back(*frame);
    }
    ASSERT_EQ(frames.size(), 3u) << piece;
    EXPECT_EQ(frames[0].kind, FrameKind::Fields);
    EXPECT_EQ(frames[0].texts, (QStringList{"Nome", QString::fromUtf8("Città")}));
    EXPECT_EQ(frames[1].texts, (QStringList{"", QString::fromUtf8("Forlì")}));
    EXPECT_EQ(frames[2].kind, FrameKind::End);
    EXPECT_FALSE(parser.pending());
    EXPECT_FALSE(parser.spoilt());
  }
}

TEST(SourceFrames, ABrokenOrOversizedStreamGivesNoFrame) {
  enum Outcome { Taken, Waiting, Spoilt };  // Waiting: for bytes that never come
  struct Case {
    const char* what;
    QByteArray bytes;
    qint64 limit;
    Outcome outcome;
    qint64 frameLimit = 1 << 20;
  };
  const QByteArray good = sample();
  QByteArray row;
  appendFrame(row, FrameKind::Row, {"Rossi", "Roma"});
  const std::vector<Case> cases = {
      {"cut short", row.left(row.size() - 1), 1 << 20, Waiting},
      {"unknown kind", QByteArray("W\0\0\0\0", 5), 1 << 20, Spoilt},
      {"a count beyond the limit", QByteArray("R\xff\xff\xff\x0f", 5), 1 << 20, Spoilt},
      {"a text beyond the limit", QByteArray("R\x01\0\0\0\xff\xff\xff\x7f", 9), 1 << 20, Spoilt},
      {"more bytes than the limit", good, 8, Spoilt},
      // Texts each within the limit that together pass the frame's, refused before the second comes.
      {"a frame beyond its own limit", QByteArray("R\x02\0\0\0\x0c\0\0\0Rossi Mario,\x0c\0\0\0", 25), 1 << 20,
       Spoilt, 25},
      {"a frame just within its own limit", row, 1 << 20, Taken, row.size()},
  };
  for (const Case& c : cases) {
    FrameParser parser(c.limit, c.frameLimit);
    parser.add(c.bytes);
    EXPECT_EQ(parser.next().has_value(), c.outcome == Taken) << c.what;
    EXPECT_EQ(parser.spoilt(), c.outcome == Spoilt) << c.what;
  }
}

} // namespace
} // namespace zenfo::test
