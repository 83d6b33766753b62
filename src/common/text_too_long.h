// A text the operator wrote that the record keeping it cannot hold. The engine keeps a record of
// at most isam::kLongestRecord bytes as stored, and a text takes more bytes there than it shows
// characters: a letter past ASCII takes two or three, a rich text its markup, a diary day its
// plain text beside it. Such a text is refused before anything is stored, by a box that says how
// long it may be in characters, and stays on screen to be shortened.
#pragma once

#include <QString>

#include <cstddef>
#include <optional>

namespace zenfo {

inline const QString TextTooLongTitle = QStringLiteral("Testo troppo lungo");

struct TextTooLong {
  qsizetype characters = 0;      // the text's, as the operator counts them
  qsizetype mostCharacters = 0;  // about how many of a text like it its record holds, in round figures
};

// Nothing when a record of `storedLength` bytes fits; else its text of `characters` characters,
// which takes nearly all of it, is too long.
[[nodiscard]] std::optional<TextTooLong> textTooLong(std::size_t storedLength, qsizetype characters);
// The same for a record whose text is `plainText`, its characters counted only when it is too long.
[[nodiscard]] std::optional<TextTooLong> plainTextTooLong(std::size_t storedLength, const QString& plainText);

// The characters of `text` as the operator counts them: an emoji, a flag, a letter with its accent
// written apart are one each, though they take two or more units of a QString.
qsizetype perceivedCharacters(const QString& text);

// The characters of a rich text (HTML, as the editors write it) as the operator reads them: its
// head and markup left out, an entity ("&amp;") one character, a line between paragraphs one, and
// each character counted as perceivedCharacters does.
qsizetype richTextCharacters(const QString& html);

// The box that refuses it: the text too long, and how long it may be.
QString textTooLongMessage(const TextTooLong& tooLong);

} // namespace zenfo
