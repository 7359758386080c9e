/*
 * Helpers that load generated files from the program folder, named by HALVORA_BIN or else "bin".
 * ReadBytes gives a file's raw bytes. LoadBmp reads the header fields from those bytes with the
 * little-endian reader Le and keeps the bytes for Bmp::at to fetch pixels. LoadCatalogue splits
 * the tab-separated catalogue into one entry per line.
 */
#pragma once
// Reading the generated sheets, tunes and the catalogue back, with nothing but the standard
// library.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace arttest {

inline std::string BinDir() {
    const char* bin = std::getenv("HALVORA_BIN");
    return bin ? bin : "bin";
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    // A missing or unreadable file gives an empty vector, which callers treat as a failure.
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Reads n bytes from offset at as a little-endian number, walking from the highest byte down:
// bytes 36 00 with n 2 give 0x0036, which is 54. A range past the end throws through at().
inline std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) {
        v = (v << 8) | b.at(at + static_cast<std::size_t>(i));
    }
    return v;
}

struct Rgb {
    std::uint8_t r, g, b;
    bool black() const { return r == 0 && g == 0 && b == 0; }
};

// A 24-bit BMP as written by the generator (bottom-up rows padded to 4 bytes).
struct Bmp {
    bool valid = false;
    int width = 0, height = 0, bits = 0, compression = -1;
    std::size_t fileSize = 0, pixelOffset = 0;
    std::vector<std::uint8_t> bytes;
    Rgb at(int x, int y) const {
        // Rows are padded to a multiple of four bytes: width 224 gives 672, width 10 gives 30
        // rounded up to 32.
        const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
        // Rows are stored bottom-up, so y 0 reads the last row in the file.
        const std::size_t row = static_cast<std::size_t>(height - 1 - y);
        const std::size_t i = pixelOffset + row * stride + static_cast<std::size_t>(x) * 3;
        // Each pixel is stored blue, green, red.
        return {bytes.at(i + 2), bytes.at(i + 1), bytes.at(i)};
    }
};

inline Bmp LoadBmp(const std::string& path) {
    Bmp bmp;
    bmp.bytes = ReadBytes(path);
    // Shorter than the 54 header bytes or without the BM signature: valid stays false and every
    // field keeps its default.
    if (bmp.bytes.size() < 54 || bmp.bytes[0] != 'B' || bmp.bytes[1] != 'M') {
        return bmp;
    }
    bmp.fileSize = Le(bmp.bytes, 2, 4);
    bmp.pixelOffset = Le(bmp.bytes, 10, 4);
    bmp.width = static_cast<int>(Le(bmp.bytes, 18, 4));
    bmp.height = static_cast<int>(Le(bmp.bytes, 22, 4));
    bmp.bits = static_cast<int>(Le(bmp.bytes, 28, 2));
    bmp.compression = static_cast<int>(Le(bmp.bytes, 30, 4));
    bmp.valid = true;
    return bmp;
}

struct CatalogueEntry {
    std::string kind;
    int index;
    std::string name, description;
};

inline std::vector<CatalogueEntry> LoadCatalogue() {
    std::vector<CatalogueEntry> out;
    std::ifstream f(HALVORA_ART_CATALOGUE);
    std::string line;
    while (std::getline(f, line)) {
        std::vector<std::string> cols;
        std::stringstream ss(line);
        std::string col;
        while (std::getline(ss, col, '\t')) {
            cols.push_back(col);
        }
        // A line without exactly four columns is kept as kind "?" with index -1, so the catalogue
        // check fails on it instead of skipping it.
        if (cols.size() == 4) {
            out.push_back({cols[0], std::atoi(cols[1].c_str()), cols[2], cols[3]});
        } else {
            out.push_back({"?", -1, line, ""});
        }
    }
    return out;
}

} // namespace arttest
