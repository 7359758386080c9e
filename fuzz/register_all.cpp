#include "register_all.h"

namespace halvora {

// Each handler family registers itself here with a do-nothing UI, e.g.
//   struct NullLoginUi final : LoginUi { void showAlert(const QString&) override {} ... };
//   static NullLoginUi loginUi;
//   RegisterLoginHandlers(dispatcher, state, loginUi);
void RegisterAllHandlersForFuzz(Dispatcher& dispatcher, ClientState& state) {
    (void)dispatcher;
    (void)state;
}

} // namespace halvora
