#pragma once
// Passwords are kept only as Argon2id hashes (libsodium's string format, salt included).
// Hashing is deliberately slow (tens of milliseconds); callers limit how often a connection
// may ask for it.
#include <QByteArray>

namespace halvora::server {

// Initialises libsodium once; false if it cannot be used.
bool InitPasswordHashing();
// The encoded hash; empty on failure (out of memory).
QByteArray HashPassword(const QByteArray& password);
bool VerifyPassword(const QByteArray& encodedHash, const QByteArray& password);

} // namespace halvora::server
