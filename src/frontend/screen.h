#pragma once
// The base of every menu screen: a fixed-size top-level window named after its form.
// Esc and closing through the window frame both mean the screen's Cancel.
#include <QWidget>

namespace halvora {

class Screen : public QWidget {
    Q_OBJECT
public:
    Screen(const char* objectName, const QString& caption, QWidget* parent = nullptr);

    // Fixes the window to the size its layout asks for, at least minWidth wide.
    void fixSize(int minWidth = 0);

signals:
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

} // namespace halvora
