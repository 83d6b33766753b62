#include "startup/company_password.h"

#include <sodium.h>

namespace zenfo {

namespace {

const QString HashPrefix = QStringLiteral("$argon2id$");

// The hash costs about a tenth of a second and 64 MiB once per entry: the settings libsodium
// gives for interactive logins.
const unsigned long long OpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
const size_t MemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

bool sodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Only the blank (code 32) is removed, never tabs or other white space.
QString withoutOuterBlanks(const QString& text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && text.at(first) == u' ') ++first;
  while (last > first && text.at(last - 1) == u' ') --last;
  return text.mid(first, last - first);
}

// The password as both sides of the comparison see it.
QByteArray matchedText(const QString& password) {
  return withoutOuterBlanks(password.left(CompanyPasswordLength)).toUtf8();
}

// A scrambled value that decodes to blanks only was never written for a password: it opens nothing.
bool isLegacyForm(const QString& stored) { return !matchedText(DecodeCompanyPassword(stored)).isEmpty(); }

} // namespace

bool isPasswordHash(const QString& stored) { return stored.startsWith(HashPrefix); }

std::optional<QString> EncodeCompanyPassword(const QString& password) {
  const QByteArray clear = matchedText(password);
  if (clear.isEmpty()) return QString();
  if (!sodiumReady()) return std::nullopt;
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(hash, clear.constData(), static_cast<unsigned long long>(clear.size()), OpsLimit, MemLimit,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    return std::nullopt;
  return QString::fromLatin1(hash);
}

QString DecodeCompanyPassword(const QString& stored) {
  if (stored.size() != CompanyPasswordLength || isPasswordHash(stored)) return {};
  QString clear;
  for (const QChar c : stored) {
    const int code = c.unicode() - LegacyPasswordShift;
    // A scrambled password decodes to typed characters and filling blanks only.
    if (code < 32) return {};
    clear += QChar(code);
  }
  return clear;
}

bool PasswordMatches(const QString& typed, const QString& stored) {
  const QByteArray clear = matchedText(typed);
  if (stored.isEmpty()) return clear.isEmpty();
  if (isPasswordHash(stored)) {
    if (!sodiumReady()) return false;
    const QByteArray hash = stored.toLatin1();
    const auto length = static_cast<unsigned long long>(clear.size());
    return crypto_pwhash_str_verify(hash.constData(), clear.constData(), length) == 0;
  }
  if (!isLegacyForm(stored)) return false;
  return matchedText(DecodeCompanyPassword(stored)) == clear;
}

bool passwordNeedsRestoring(const QString& stored) {
  if (isLegacyForm(stored)) return true;
  if (!isPasswordHash(stored) || !sodiumReady()) return false;
  const QByteArray hash = stored.toLatin1();
  return crypto_pwhash_str_needs_rehash(hash.constData(), OpsLimit, MemLimit) == 1;
}

} // namespace zenfo
