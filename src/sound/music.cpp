#include "music.h"

namespace halvora {

void SilentMusic::start(int number) {
    playing_ = number;
}

void SilentMusic::stop() {
    playing_ = 0;
}

} // namespace halvora
