#pragma once
// The kinds of request the menu screens send through RunMenuRequest, with their status texts.
#include <QString>

namespace halvora {

enum class MenuRequestKind {
    NewAccount = 0,
    DeleteAccount = 1,
    Login = 2,
    NewCharacter = 4, // fetches the class list
    AddCharacter = 5,
    DeleteCharacter = 6,
    UseCharacter = 7,
};

// The status text shown once connected (for NewCharacter: without connecting).
QString MenuRequestStatusText(MenuRequestKind kind);

} // namespace halvora
