/*
 * Wraps libsodium's password hashing: InitPasswordHashing has to succeed before the other two are
 * used, and the self-contained string HashPassword returns is what VerifyPassword later checks a
 * password against.
 */
#include "password.h"
#include <sodium.h>

namespace halvora::server {

bool InitPasswordHashing() {
    return sodium_init() >= 0;
}

QByteArray HashPassword(const QByteArray& password) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(
            out, password.constData(), static_cast<unsigned long long>(password.size()),
            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QByteArray(out);
}

bool VerifyPassword(const QByteArray& encodedHash, const QByteArray& password) {
    if (encodedHash.isEmpty() || encodedHash.size() >= crypto_pwhash_STRBYTES)
        return false;
    // The buffer starts zeroed and the hash was checked to be shorter than crypto_pwhash_STRBYTES,
    // so the copied string always ends in the terminating zero the verify call relies on.
    char stored[crypto_pwhash_STRBYTES] = {};
    std::copy(encodedHash.begin(), encodedHash.end(), stored);
    return crypto_pwhash_str_verify(stored, password.constData(),
                                    static_cast<unsigned long long>(password.size())) == 0;
}

} // namespace halvora::server
