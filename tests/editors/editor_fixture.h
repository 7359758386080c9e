/*
 * Provides EditorTest, a fixture whose SetUp connects a Connection to a LoopbackPeer on 127.0.0.1.
 * It then builds Editors with links that send through that connection and read the scale field,
 * and registers the handlers with Editors as the UI. The dispatcher's trace hook counts handled
 * messages so serve() can wait until the client has processed what the peer wrote, and sent()
 * compares the bytes the peer received against an expected message. Tests reach the picker's and
 * editor's widgets by object name. TearDown closes any open message box before destroying the
 * editors and the connection.
 */
#pragma once
// The editors wired as the program wires them, talking to an in-process server over real TCP.
#include "data/app_paths.h"
#include "data/client_state.h"
#include "editors/editor_dialog.h"
#include "editors/editors.h"
#include "editors/index_picker.h"
#include "net/connection.h"
#include "net/dispatcher.h"
#include "support/loopback_peer.h"
#include "support/message_bytes.h"
#include "support/open_box.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace halvora::testing {

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Bumps handled each time the dispatcher calls the hook. serve() waits on this counter.
        dispatcher.setTraceHook([this](QByteArrayView) { ++handled; });
        connection.setServer(QStringLiteral("127.0.0.1"), peer.port());
        bool connected = false;
        // The wait needs both the client callback and the peer to report the connection, for up to
        // 15 seconds.
        connection.ConnectToServer([&](bool ok) { connected = ok; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return connected && peer.connected(); }, 15000));
        EditorLinks links;
        links.send = [this](const QByteArray& m) { connection.SendToServer(m); };
        links.screenScale = [this] { return scale; };
        // The editors are built only after connecting, so their send link writes to a live socket.
        // The handlers then receive the editors as the UI they drive.
        editors = std::make_unique<Editors>(state, paths, std::move(links));
        RegisterEditorHandlers(dispatcher, state, paths, *editors);
    }
    void TearDown() override {
        // Closes any message box a test left open before the editors are destroyed.
        if (QMessageBox* box = OpenBox())
            box->done(0);
        editors.reset();
        connection.close();
    }

    // The server says something and the client has handled it.
    void serve(const QByteArray& framed) {
        // The count is taken before writing, so the wait succeeds only once at least one further
        // message has been handled.
        const int before = handled;
        peer.write(framed);
        ASSERT_TRUE(QTest::qWaitFor([&] { return handled > before; }, 15000));
    }
    void serve(std::initializer_list<QByteArray> fields) { serve(Framed(fields)); }
    // What the client sent since the last take(), once `expected` has arrived.
    ::testing::AssertionResult sent(const QByteArray& expected) {
        (void)QTest::qWaitFor([&] { return peer.received().size() >= expected.size(); }, 15000);
        QTest::qWait(20); // nothing more may follow
        const QByteArray got = peer.received();
        peer.clear();
        if (got == expected)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "sent " << got.toPercentEncoding().toStdString() << "\nwanted "
               << expected.toPercentEncoding().toStdString();
    }

    IndexPicker* picker() const { return editors->picker(); }
    EditorDialog* editor() const { return editors->editor(); }
    // Looks up a child by object name, records a non-fatal failure if none is found, and returns
    // null when the window itself is null.
    template <typename T = QWidget> T* control(QWidget* w, const char* name) {
        T* c = w ? w->findChild<T*>(QLatin1String(name)) : nullptr;
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QListWidget* rows() { return control<QListWidget>(picker(), "lstIndex"); }
    // Enter where the focus is.
    void enter(QWidget* window) {
        // Sends Return to the focused widget, or to the window when nothing has focus.
        QWidget* focus = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(focus, Qt::Key_Return);
    }
    void waitClosed() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor() == nullptr; }, 15000));
    }

    QTemporaryDir dir;
    AppPaths paths{dir.path()};
    ClientState state;
    int handled = 0;
    // Declared before connection because Connection is constructed with a reference to it.
    Dispatcher dispatcher;
    Connection connection{dispatcher};
    LoopbackPeer peer;
    // Read through the screenScale link each time the editors ask, so a test can change it after
    // SetUp.
    int scale = 1;
    std::unique_ptr<Editors> editors;
};

} // namespace halvora::testing
