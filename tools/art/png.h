#pragma once
// A minimal PNG writer for the program's icons: 8-bit RGBA, the image data in stored
// (uncompressed) deflate blocks, which every reader accepts.
#include "canvas.h"
#include <cstdint>
#include <vector>

namespace art {

// Pure black is transparent, as in the sheets; each pixel becomes a `scale` x `scale` square.
std::vector<std::uint8_t> ToPng(const Image& image, int scale);

} // namespace art
