#pragma once
// Pixel canvas of the art generator: an RGB image, 32 x 32 cell views into it with the few
// drawing primitives the sheets need, tileable value noise and a 24-bit BMP writer.
// Pure black (0, 0, 0) is the transparent colour of every sheet.
#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb Clear{0, 0, 0};
inline constexpr int CellSize = 32;

Rgb Mix(Rgb a, Rgb b, float t); // t = 0 gives a, t = 1 gives b
Rgb Scale(Rgb c, float f);      // brighter above 1, darker below; never pure black
Rgb Opaque(Rgb c);              // nudges pure black to the nearest visible colour

class Image {
public:
    Image(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }
    Rgb get(int x, int y) const;
    void set(int x, int y, Rgb c);
    std::vector<std::uint8_t> toBmp() const;

private:
    int w_, h_;
    std::vector<Rgb> px_;
};

// A 32 x 32 window of an image; every primitive is clipped to the window.
class Cell {
public:
    Cell(Image& image, int left, int top) : img_(&image), ox_(left), oy_(top) {}
    Rgb at(int x, int y) const;
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < CellSize && y < CellSize; }
    bool empty(int x, int y) const { return !inside(x, y) || at(x, y) == Clear; }
    void px(int x, int y, Rgb c);
    void rect(int x, int y, int w, int h, Rgb c);
    void frame(int x, int y, int w, int h, Rgb c); // rectangle outline
    void line(int x0, int y0, int x1, int y1, Rgb c);
    void thickLine(float x0, float y0, float x1, float y1, float width, Rgb c);
    void ellipse(float cx, float cy, float rx, float ry, Rgb c);
    void disc(float cx, float cy, float r, Rgb c) { ellipse(cx, cy, r, r, c); }
    void polygon(const std::vector<std::pair<float, float>>& pts, Rgb c);
    void fill(Rgb c) { rect(0, 0, CellSize, CellSize, c); }
    void clear() { fill(Clear); }
    // Paints `ink` on every transparent pixel that touches a drawn one (4-neighbourhood).
    void outline(Rgb ink);
    // Darkens drawn pixels towards the lower right and lights them to the upper left, inside
    // each shape's silhouette, so every figure is lit from the same side.
    void shadeSilhouette(float amount);
    // Copies the drawn pixels of `src` here, optionally mirrored left to right and shifted.
    void blit(const Cell& src, bool mirror = false, int dx = 0, int dy = 0);
    // Replaces every pixel of colour `from` by `to`.
    void recolour(Rgb from, Rgb to);

private:
    Image* img_;
    int ox_, oy_;
};

// A standalone 32 x 32 drawing surface.
class Layer {
public:
    Layer() : img_(CellSize, CellSize), cell_(img_, 0, 0) {}
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    Cell& cell() { return cell_; }

private:
    Image img_;
    Cell cell_;
};

// Deterministic hash in [0, 1) of a lattice point.
float Hash01(int x, int y, std::uint32_t seed);
// Smooth value noise that repeats every 32 pixels, so ground cells tile without seams.
// `period` lattice points across a cell (a divisor of 32).
float TileNoise(int x, int y, int period, std::uint32_t seed);
// A few octaves of TileNoise, in [0, 1).
float TileFractal(int x, int y, std::uint32_t seed);

// Small fixed-seed generator for scattering details.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : s_(seed * 2654435761u + 0x9E3779B9u) { s_ = s_ ? s_ : 1u; }
    std::uint32_t next();
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    float unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }

private:
    std::uint32_t s_;
};

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace art
