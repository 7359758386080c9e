#pragma once
// Asking for the player's attention (the taskbar entry flashes, the window is marked urgent)
// when something happens while another program has the keyboard.
class QWidget;

namespace halvora {

class Attention {
public:
    virtual ~Attention() = default;
    virtual void requestAttention(QWidget& window) = 0;
};

// QApplication::alert.
class SystemAttention final : public Attention {
public:
    void requestAttention(QWidget& window) override;
};

// Asks for attention on `window` unless it is the active window. True when it asked.
bool AttendIfInactive(Attention& attention, QWidget& window);

} // namespace halvora
