#pragma once
// The content editors as the program sees them: the index picker and the four editors, opened
// by the editor messages (EditorUi), sending what the user confirms.
#include "data/app_paths.h"
#include "net/editor_handlers.h"
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace halvora {

class ClientState;
class EditorDialog;
class IndexPicker;

struct EditorLinks {
    std::function<void(const QByteArray&)> send; // SendToServer
    std::function<QWidget*()> window;            // what the windows open over (may be null)
    std::function<int()> screenScale;            // the play screen's scale, 1..3
};

class Editors : public QObject, public EditorUi {
    Q_OBJECT
public:
    Editors(ClientState& state, AppPaths paths, EditorLinks links, QObject* parent = nullptr);
    ~Editors() override;

    // EditorUi
    void showIndex(const QString& okCaption, const QStringList& rows) override;
    void openEditor(EditorKind kind, int number) override;

    IndexPicker* picker() const;
    EditorDialog* editor() const;

private:
    void pickerEdit(int number);
    void pickerDone();
    void openNext();

    ClientState& state_;
    AppPaths paths_;
    EditorLinks links_;
    QPointer<IndexPicker> picker_;
    QPointer<EditorDialog> editor_;
    // One editor at a time: a record that arrives while one is open waits for it to close
    // (only the latest waits).
    std::optional<std::pair<EditorKind, int>> waiting_;
};

} // namespace halvora
