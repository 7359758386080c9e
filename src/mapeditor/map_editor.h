#pragma once
// The map editor in the game window: the panel `picMapEditor` beside the play screen, its
// dialogs and questions, the play screen's mouse and the editor's keys. The operations
// themselves are MapEditCore's.
#include "data/app_paths.h"
#include "map_edit.h"
#include "net/map_editor_handlers.h"
#include <QImage>
#include <QList>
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

    ClientState& state_;
    GameWindow& window_;
    AppPaths paths_;
    std::function<void(const QByteArray&)> send_;
    MapEditCore core_;
    QImage sheet_;
    int scale_ = 1;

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
    std::array<QShortcut*, 4> keys_{};
    QList<QPointer<QWidget>> open_;
};

} // namespace halvora
