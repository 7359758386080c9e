#pragma once
// The map editor in the game window: the panel `picMapEditor` beside the play screen, its
// dialogs and questions, the play screen's mouse and the editor's keys. The operations
// themselves are MapEditCore's.
#include "data/app_paths.h"
#include "editor_frame.h"
#include "map_edit.h"
#include "net/map_editor_handlers.h"
#include <QImage>
#include <QKeySequence>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <array>
#include <functional>

class QAbstractButton;
class QDialog;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QShortcut;
class QStackedWidget;
class QWidget;

namespace halvora {

class GameWindow;
class PaletteWindow;
class SelectedCell;

class MapEditor final : public QObject, public MapEditorUi {
    Q_OBJECT
public:
    MapEditor(ClientState& state, GameWindow& window, AppPaths paths,
              std::function<void(const QByteArray&)> send, QObject* parent = nullptr);
    ~MapEditor() override;

    // "editmap": takes the backup and shows the panel.
    void OpenMapEditor() override;
    // The panel's buttons.
    void UploadEditedMap();
    void CloseMapEditor();
    void FillSelectedLayer();
    void ClearSelectedLayer();
    void ClearAllAttributes();
    // A whole map arrived while editing: the panel and every dialog close, nothing is restored.
    void closeForArrivedMap();
    // A map became the current one: the neighbours' edges may be in the cache now, and the
    // server's copy of a sent map ends its draft.
    void mapCompleted(int number);
    // The picture sheets the neighbours' edges are drawn with, once the game has them.
    void setSheets(std::function<const Sheets*()> sheets) { sheets_ = std::move(sheets); }
    // The selection, the clipboard and the floating piece, from the panel or the keys.
    void toggleSelectTool();
    void escape();
    void copySelection();
    void cutSelection();
    void paste();
    void flip(Qt::Orientation axis);

    bool isOpen() const;
    MapEditCore& core() { return core_; }
    QWidget& panel() { return *panel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildPanel();
    QWidget* buildLayerFrame();
    QWidget* buildAttributeFrame();
    QWidget* buildPalette();
    QPushButton* button(const char* name, const char* caption);
    // A key of the game window, off until enabled.
    QShortcut* windowKey(QKeySequence seq, std::function<void()> slot);
    void setAttributeMode(bool on);
    // The palette: a press or a drag on the sheet, and the bar.
    void PickPaletteTile(Qt::MouseButtons buttons, QPoint sheetPixel);
    void ScrollPalette();
    void showPaletteCell();
    void applyScale();
    // Opens a window modally without waiting; it closes with the editor.
    void openModal(QWidget* w);
    void ask(const QString& question, std::function<void()> onYes);
    void closeOpenWindows();
    void hidePanel();
    QWidget* buildTools();
    void addPieceKeys();
    // After every change: the status line, the buttons and keys that depend on the state, and
    // the play screen's border and outlines.
    void refresh();
    void showBorder(bool on);
    void readEdges();
    const QImage& drawBordered(const QImage& frame);
    // Offers a draft newer than the map's cache file; a damaged one is reported and removed.
    void offerDraft();
    void ask(const QString& question, QMessageBox::StandardButtons buttons,
             std::function<void(QMessageBox::StandardButton)> answer);

    ClientState& state_;
    GameWindow& window_;
    AppPaths paths_;
    std::function<void(const QByteArray&)> send_;
    MapEditCore core_;
    QImage sheet_;
    int scale_ = 1;
    EditorFrame frame_;
    std::function<const Sheets*()> sheets_;

    QWidget* panel_ = nullptr;
    QRadioButton* optLayers_ = nullptr;
    QRadioButton* optAttribs_ = nullptr;
    QStackedWidget* frames_ = nullptr;
    QWidget* fraLayers_ = nullptr;
    QWidget* fraAttribs_ = nullptr;
    PaletteWindow* palette_ = nullptr;
    QScrollBar* scroll_ = nullptr;
    SelectedCell* selected_ = nullptr;
    QLabel* selectedNumber_ = nullptr;
    QLabel* pointerNumber_ = nullptr;
    QPushButton* undo_ = nullptr;
    QPushButton* redo_ = nullptr;
    QPushButton* select_ = nullptr;
    QPushButton* flipH_ = nullptr;
    QPushButton* flipV_ = nullptr;
    QLabel* status_ = nullptr;
    std::array<QShortcut*, 4> keys_{};
    // Keys of the selection and the piece, each enabled only while it can act, so that
    // otherwise Ctrl+C, Ctrl+V and Esc keep their meaning in the game.
    struct PieceKey {
        QShortcut* key;
        std::function<bool()> active;
    };
    std::vector<PieceKey> pieceKeys_;
    QList<QPointer<QWidget>> open_;
};

} // namespace halvora
