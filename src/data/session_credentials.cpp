#include "session_credentials.h"
#include <algorithm>

namespace halvora {

void SessionCredentials::setAccount(const QString& account, const QString& password) {
    wipe();
    account_ = account;
    password_ = QString(password.constData(), password.size());
}

void SessionCredentials::wipe() {
    if (!password_.isEmpty()) {
        QChar* d = password_.data(); // not shared: setAccount made it a copy of its own
        std::fill(d, d + password_.size(), QChar(0));
    }
    password_.clear();
    password_.squeeze();
    account_.clear();
    slot_ = 0;
}

} // namespace halvora
