#include "menu_request.h"

namespace halvora {

namespace {
struct KindText {
    MenuRequestKind kind;
    const char* status;
};
// The blank before the dots of kind 1 and the short "char" of kind 7 are as the users know them.
constexpr KindText kStatusTexts[] = {
    {MenuRequestKind::NewAccount, "Connected, sending new account information..."},
    {MenuRequestKind::DeleteAccount, "Connected, sending account deletion request ..."},
    {MenuRequestKind::Login, "Connected, sending login information..."},
    {MenuRequestKind::NewCharacter, "Connected, getting available classes..."},
    {MenuRequestKind::AddCharacter, "Connected, sending character addition data..."},
    {MenuRequestKind::DeleteCharacter, "Connected, sending character deletion request..."},
    {MenuRequestKind::UseCharacter, "Connected, sending char data..."},
};
} // namespace

QString MenuRequestStatusText(MenuRequestKind kind) {
    for (const auto& k : kStatusTexts)
        if (k.kind == kind)
            return QString::fromLatin1(k.status);
    return QString();
}

} // namespace halvora
