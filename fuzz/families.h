#pragma once
// Every handler family the client has, each with a do-nothing user interface, for fuzzing.
#include "data/app_paths.h"
#include "data/client_state.h"
#include "net/dispatcher.h"
#include <span>
#include <string_view>

namespace halvora {

struct FuzzFamily {
    std::string_view name; // also the fuzz target's name: fuzz_<name>
    void (*add)(Dispatcher&, ClientState&);
};

// The list fuzz/CMakeLists.txt reads to make one target per family.
std::span<const FuzzFamily> HandlerFamilies();
// The family of that name; ends the program when there is none (a target built for a family
// that left the list).
const FuzzFamily& HandlerFamily(std::string_view name);

void RegisterAllHandlersForFuzz(Dispatcher& dispatcher, ClientState& state);

// The program folder the handlers write to (a temporary folder).
const AppPaths& FuzzPaths();

// Forgets the files handlers wrote (the map cache), so one input cannot change the next.
void ResetFuzzFiles();

} // namespace halvora
