#pragma once
// The four dialogs that choose the arguments of the next painted Warp, Item, Key and Key Open
// tile. Each starts from its initial values, writes the pending values on Ok only, and is
// deleted when it closes.
#include "map_edit.h"
#include <QDialog>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace halvora {

// What the dialogs share: a caption, a grid of rows and the Ok and Cancel buttons.
class MapEditorDialog : public QDialog {
    Q_OBJECT
public:
    MapEditorDialog(const char* objectName, const char* caption, QWidget* parent);

protected:
    // A caption, a horizontal bar and the label that shows its value.
    QScrollBar* addBar(const char* caption, const char* barName, const char* labelName, int min,
                       int max, int value, const QString& labelText);
    // The item bar with the chosen item's name in the row below it.
    QScrollBar* addItemChoice(const ClientState& state);
    // Called by Ok; false keeps the dialog open.
    virtual bool store() = 0;
    void finishLayout();
    QGridLayout* grid_ = nullptr;
    int rows_ = 0;
};

class MapWarpDialog final : public MapEditorDialog {
    Q_OBJECT
public:
    MapWarpDialog(PendingArgs& pending, QWidget* parent = nullptr);

private:
    bool store() override;
    PendingArgs& pending_;
    QLineEdit* map_;
    QScrollBar* x_;
    QScrollBar* y_;
};

class MapItemDialog final : public MapEditorDialog {
    Q_OBJECT
public:
    MapItemDialog(const ClientState& state, PendingArgs& pending, QWidget* parent = nullptr);

private:
    bool store() override;
    PendingArgs& pending_;
    QScrollBar* item_;
    QScrollBar* value_;
};

class MapKeyDialog final : public MapEditorDialog {
    Q_OBJECT
public:
    MapKeyDialog(const ClientState& state, PendingArgs& pending, QWidget* parent = nullptr);

private:
    bool store() override;
    PendingArgs& pending_;
    QScrollBar* item_;
    QCheckBox* take_;
};

class KeyOpenDialog final : public MapEditorDialog {
    Q_OBJECT
public:
    KeyOpenDialog(PendingArgs& pending, QWidget* parent = nullptr);

private:
    bool store() override;
    PendingArgs& pending_;
    QScrollBar* x_;
    QScrollBar* y_;
};

// The trimmed name of item n, empty outside the table.
QString ItemNameOf(const ClientState& state, int n);

} // namespace halvora
