// The company password as the companies file "dataz" keeps it (CompanyPassword), and the rule by
// which a typed password opens the company. Used by the password prompt PASS and by the shell's
// password change.
//
// The stored form is an Argon2id hash string ("$argon2id$v=19$m=...$salt$hash"): nobody who can
// read "dataz" can read the password back. What is hashed is the password as the matching rule
// sees it, the first 15 characters without leading and trailing blanks: " abc " opens a company
// whose password is "abc"; inner blanks count, and upper and lower case differ.
//
// Companies files of earlier versions hold the password scrambled: exactly 15 characters, the
// password filled up with blanks to 15, each character shifted up by LegacyPasswordShift. Such a
// value still opens the company, and passwordNeedsRestoring tells the prompt to store it again
// as a hash.
#pragma once

#include <QString>
#include <optional>

namespace zenfo {

inline constexpr int CompanyPasswordLength = 15; // most characters a password field takes
inline constexpr int LegacyPasswordShift = 10;

// The stored form of a new password: the empty text when the password is empty or blanks only
// (the company then has no password), otherwise a fresh hash. Nothing when the hash could not be
// made (the system refused the memory it needs): the caller must then store nothing, since an
// empty text would remove the password.
[[nodiscard]] std::optional<QString> EncodeCompanyPassword(const QString& password);

// The clear text of a stored value in the earlier scrambled form, filled with blanks to 15
// characters; the empty text for anything else. A hash cannot be decoded: check a typed password
// with PasswordMatches instead.
QString DecodeCompanyPassword(const QString& stored);

// Whether `typed` opens a company whose stored password is `stored` (a hash, or the earlier
// scrambled form). An empty stored value is matched only by a typed text of blanks or nothing;
// a stored value of any other form matches nothing.
bool PasswordMatches(const QString& typed, const QString& stored);

bool isPasswordHash(const QString& stored);

// True for a stored value that opens the company but should be stored again: the earlier
// scrambled form, or a hash made with weaker settings than EncodeCompanyPassword uses now.
bool passwordNeedsRestoring(const QString& stored);

} // namespace zenfo
