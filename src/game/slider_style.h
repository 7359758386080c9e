#pragma once

namespace halvora {

// The game's look for a horizontal slider, set on the slider itself (the side panel's music
// slider and the options window's share it).
inline constexpr const char* SliderStyle = R"(
QSlider { min-height: 20px; background: transparent; }
QSlider::groove:horizontal { height: 6px; margin: 0 7px; background: #0b0a08;
    border: 1px solid #6b5d43; border-radius: 3px; }
QSlider::sub-page:horizontal { height: 6px; margin: 0 7px; background: #7a5531;
    border: 1px solid #6b5d43; border-radius: 3px; }
QSlider::handle:horizontal { width: 12px; margin: -5px -7px; background: #c9b98f;
    border: 1px solid #6b5d43; border-radius: 7px; }
QSlider::handle:horizontal:hover { background: #f0e6cc; }
QSlider::handle:horizontal:focus { background: #f0c860; }
)";

} // namespace halvora
