/*
 * Two Qt style sheets kept as raw strings. A dialog joins the dialog sheet and the scroll bar
 * sheet into one, so both sets of selectors reach the widgets inside it.
 */
#pragma once
// The look of the editor's panel and dialogs, matching the game's dark and brass style.

namespace halvora {

// ScaleStyleSheet multiplies every Npx here by the scale, so at k 2 height: 16px becomes 32px and
// margin: 0 16px becomes 0 32px. The 16px end margins fit the 14px arrow buttons plus a 1px border
// on each side.
inline constexpr const char* EditorBarStyle = R"(
QScrollBar:horizontal { background: #0b0d14; height: 16px; margin: 0 16px;
                        border: 1px solid #6d5c3a; }
QScrollBar:vertical { background: #0b0d14; width: 16px; margin: 16px 0;
                      border: 1px solid #6d5c3a; }
QScrollBar::handle { background: #7a5531; border: 1px solid #b28b3e; border-radius: 3px; }
QScrollBar::handle:horizontal { min-width: 18px; }
QScrollBar::handle:vertical { min-height: 18px; }
QScrollBar::add-line, QScrollBar::sub-line { background: #5e3f22; border: 1px solid #6d5c3a;
                                             subcontrol-origin: margin; }
QScrollBar::add-line:horizontal { width: 14px; subcontrol-position: right; }
QScrollBar::sub-line:horizontal { width: 14px; subcontrol-position: left; }
QScrollBar::add-line:vertical { height: 14px; subcontrol-position: bottom; }
QScrollBar::sub-line:vertical { height: 14px; subcontrol-position: top; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
)";

// Colours and gradient stops carry no px and stay the same at every scale; the 12px indicator and
// the 2px borders scale.
inline constexpr const char* EditorDialogStyle = R"(
QDialog { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #232a3d, stop:1 #10131c);
          border: 2px solid #b28b3e; }
QLabel, QCheckBox { color: #ece3cb; }
QCheckBox::indicator { width: 12px; height: 12px; border: 2px solid #b28b3e;
                       background: #0b0d14; }
QCheckBox::indicator:checked { background: #e8c15a; }
QCheckBox:focus { color: #ffe07a; }
)";

} // namespace halvora
