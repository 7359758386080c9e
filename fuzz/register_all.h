#pragma once
// Every handler family the client has, registered on one dispatcher for fuzzing.
#include "data/client_state.h"
#include "net/dispatcher.h"

namespace halvora {

void RegisterAllHandlersForFuzz(Dispatcher& dispatcher, ClientState& state);

} // namespace halvora
