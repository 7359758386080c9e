#pragma once
// The base of the four content editors: a dialog created afresh for one record, modal for the
// whole program without blocking, destroyed when it closes. Enter is Ok, Esc is Cancel.
#include "forms/form_common.h"
#include <QDialog>
#include <QImage>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QVBoxLayout;

namespace halvora {

class AppPaths;
class ClientState;

// The picture sheets of the program folder that the editors draw from.
inline constexpr const char* ItemSheetFile = "gfx\\items.bmp";
inline constexpr const char* SpriteSheetFile = "gfx\\sprites.bmp";

// What every editor is opened with.
struct EditorSetup {
    ClientState& state;
    const AppPaths& paths;
    int number;           // the record being edited
    int previewScale = 2; // pictures are drawn this many times their size
    QWidget* parent = nullptr;
};

// A scroll bar with the label that shows its value. A value set outside the bar's range is
// shown and kept as it is until the bar is moved; then the bar's range holds.
struct ScrollField {
    QScrollBar* bar = nullptr;
    QLabel* label = nullptr;
    void set(int value) const;
    int value() const;
};

class EditorDialog : public QDialog {
    Q_OBJECT
public:
    // Shows the editor over everything, first field focused; returns at once.
    void present();
    // Ok's checks failed: says why and puts the focus on the control at fault.
    void refuse(const FormError& error);
    int number() const { return number_; }

signals:
    // Ok wrote the record; this request goes to the server.
    void save(const QByteArray& request);

protected:
    EditorDialog(const char* objectName, const char* caption, const EditorSetup& setup);

    // The editor's one column of rows and frames, with the margins every editor keeps.
    QVBoxLayout* column();
    // A text box `name`, holding at most maxLength characters when that is above 0.
    QLineEdit* edit(const char* name, int maxLength = 0);
    // A caption label, named when labelName is not null.
    QLabel* caption(const char* labelName, const char* text);
    // Scroll bar `barName` over `range`, starting at `start`, with its value label.
    ScrollField scroll(const char* barName, const char* labelName, ScrollRange range, int start);
    // Caption, bar and value label as one row of a grid.
    static void addRow(QGridLayout* grid, int row, QLabel* captionLabel, const ScrollField& f);
    // The picture preview: a 32 x 32 cell drawn previewScale times its size.
    QLabel* preview(const char* objectName);
    void drawCell(QLabel* target, const QImage& sheet, int x, int y) const;
    // The picture of item `item` of the item table; black for no item.
    void drawItem(QLabel* target, const QImage& items, int item) const;
    // Ok and Cancel at the bottom of `layout`; Ok is the default button. The window then keeps
    // the size its layout asks for, growing and shrinking as frames show and hide.
    void addOkCancel(QVBoxLayout* layout, QWidget* firstField);
    // Loads a picture sheet of the program folder; a missing one gives a null image.
    QImage loadSheet(const char* relativeName) const;

    ClientState& state_;
    const AppPaths& paths_;
    const int number_;
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;

private:
    QWidget* firstField_ = nullptr;
    int previewScale_;
};

// The 32 x 32 cell of a sheet at (x, y), black where the sheet has none.
QImage SheetCell(const QImage& sheet, int x, int y);

} // namespace halvora
