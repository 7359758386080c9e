#include "app_client.h"
#include "frontend/account_screen.h"
#include "frontend/chars_screen.h"
#include "frontend/ini_file.h"
#include "frontend/main_menu.h"
#include "frontend/new_char_screen.h"
#include "game/game_session.h"
#include "game/game_window.h"
#include "game/play_screen.h"
#include "support/open_box.h"
#include "support/program_folder.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace halvora::testing {

namespace {

// A null screen or a missing button fails the test with the button's name. A fatal assertion only
// returns from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
void Click(QWidget* screen, const char* name) {
    auto* b = screen ? screen->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

// Sets the text directly, with no key events; a null screen or missing field fails the same way as
// in Click.
void Fill(QWidget* screen, const char* name, const QString& text) {
    auto* e = screen ? screen->findChild<QLineEdit*>(QLatin1String(name)) : nullptr;
    ASSERT_NE(e, nullptr) << name;
    e->setText(text);
}

} // namespace

bool WaitUntil(const std::function<bool()>& condition, int ms) {
    return QTest::qWaitFor(condition, ms);
}

// Scrolling first keeps the row's visual rectangle inside the viewport, so the click at its centre
// really lands on the row and goes through the list's own mouse handling.
void ClickRow(QListWidget& list, int row) {
    QListWidgetItem* item = list.item(row);
    ASSERT_NE(item, nullptr) << "no row " << row;
    list.scrollToItem(item);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
}

QMessageBox* WaitForBox(int ms) {
    QMessageBox* box = nullptr;
    // The condition stores each OpenBox result in box. On a timeout the last result was null, so
    // null is returned.
    WaitUntil([&] { return (box = OpenBox()) != nullptr; }, ms);
    return box;
}

AppClient::AppClient(quint16 port) {
    // A failed copy is only recorded, and the Application is still built.
    EXPECT_TRUE(CopyFromBuild(folder_.path(), SheetFiles())) << "the sheets are not built";
    build(port);
}

AppClient::AppClient(quint16 port, const QImage& tiles, const QImage& sprites,
                     const QImage& items) {
    EXPECT_TRUE(SaveSheets(folder_.path(), tiles, sprites, items));
    build(port);
}

AppClient::~AppClient() = default;

// config.ini is written before the Application is made, and paths_ points at the same folder.
void AppClient::build(quint16 port) {
    const QString config = QDir(folder_.path()).filePath(QStringLiteral("config.ini"));
    WriteIniValue(QStringLiteral("IPCONFIG"), QStringLiteral("IP"), QStringLiteral("127.0.0.1"),
                  config);
    WriteIniValue(QStringLiteral("IPCONFIG"), QStringLiteral("PORT"), QString::number(port),
                  config);
    paths_ = AppPaths(folder_.path());
    app_ = std::make_unique<Application>(QStringList{QStringLiteral("halvora")}, paths_);
    app_->start();
}

// Needs a game to exist; playThrough checks app_->game() before it calls this.
GameWindow& AppClient::window() {
    return app_->game()->window();
}

// Returns once Connect is clicked; callers wait for whatever screen or box the answer brings.
void AppClient::logIn(const QString& name, const QString& password) {
    Frontend& f = app_->frontend();
    ASSERT_NO_FATAL_FAILURE(Click(f.mainMenu(), "picLogin"));
    ASSERT_NO_FATAL_FAILURE(Fill(f.login(), "txtName", name));
    ASSERT_NO_FATAL_FAILURE(Fill(f.login(), "txtPassword", password));
    ASSERT_NO_FATAL_FAILURE(Click(f.login(), "picConnect"));
}

void AppClient::playThrough(const QString& account, const QString& character, int classIndex) {
    const QString password = QStringLiteral("secret1");
    Frontend& f = app_->frontend();
    ASSERT_NO_FATAL_FAILURE(Click(f.mainMenu(), "picNewAccount"));
    ASSERT_NO_FATAL_FAILURE(Fill(f.newAccount(), "txtName", account));
    ASSERT_NO_FATAL_FAILURE(Fill(f.newAccount(), "txtPassword", password));
    ASSERT_NO_FATAL_FAILURE(Click(f.newAccount(), "picConnect"));
    QMessageBox* created = WaitForBox();
    ASSERT_NE(created, nullptr) << "no answer to the new account";
    ASSERT_TRUE(created->text().contains(QStringLiteral("created")))
        << created->text().toStdString();
    created->accept();
    // Waits for the accepted box to close, so a later WaitForBox or OpenBox does not find it
    // again.
    ASSERT_TRUE(WaitUntil([] { return OpenBox() == nullptr; }));

    ASSERT_NO_FATAL_FAILURE(logIn(account, password));
    ASSERT_TRUE(WaitUntil([&] { return f.chars()->isVisible(); })) << "no character list";
    ASSERT_NO_FATAL_FAILURE(Click(f.chars(), "picNewChar"));
    ASSERT_TRUE(WaitUntil([&] { return f.newChar()->isVisible(); })) << "no new character screen";
    // The class list can fill after the screen shows. For example, classIndex 2 waits for at least
    // three entries before setCurrentIndex selects one.
    ASSERT_TRUE(WaitUntil([&] {
        return f.newChar()->findChild<QComboBox*>(QStringLiteral("cmbClass"))->count() > classIndex;
    }));
    ASSERT_NO_FATAL_FAILURE(Fill(f.newChar(), "txtName", character));
    f.newChar()->findChild<QComboBox*>(QStringLiteral("cmbClass"))->setCurrentIndex(classIndex);
    ASSERT_NO_FATAL_FAILURE(Click(f.newChar(), "picAddChar"));
    // The new character counts as listed once the first line of the character list starts with its
    // name.
    ASSERT_TRUE(WaitUntil([&] {
        return f.chars()->isVisible() && f.chars()->lines().value(0).startsWith(character);
    })) << "the new character is not listed";
    ASSERT_NO_FATAL_FAILURE(Click(f.chars(), "picUseChar"));
    // The && chain checks app_->game() before window(), so window() is never reached while there
    // is no game.
    ASSERT_TRUE(WaitUntil([&] {
        const ClientState& s = app_->state();
        return s.GameActive && !s.AwaitingMap && s.localPlayer() != nullptr && app_->game() &&
               window().isVisible();
    })) << "not in the world";
}

// Searches every top-level widget, the top-level itself placed first. The first visible match
// wins; otherwise the first hidden match is returned, or null when there is none.
QWidget* AppClient::findWidget(const QString& name) {
    QWidget* hidden = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        QList<QWidget*> candidates = top->findChildren<QWidget*>(name);
        if (top->objectName() == name)
            candidates.prepend(top);
        for (QWidget* w : candidates) {
            if (w->isVisible())
                return w;
            hidden = hidden ? hidden : w;
        }
    }
    return hidden;
}

void AppClient::click(const QString& name) {
    auto* b = find<QAbstractButton>(name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    b->click();
}

void AppClient::keepScreenshot() {
    // The game loop draws only while the event loop runs, and a test's waits may all have been
    // met at once: give it a pass before the picture.
    if (const QString shot = qEnvironmentVariable("HALVORA_E2E_SCREENSHOT"); !shot.isEmpty()) {
        // The frame is held by reference, so each check sees the latest drawing. The wait's result
        // is ignored, so a picture is saved even if the middle pixel stays black after 3 s.
        const QImage& frame = window().screen().frame();
        const QPoint middle(frame.width() / 2, frame.height() / 2);
        WaitUntil([&] { return frame.pixel(middle) != qRgb(0, 0, 0); }, 3000);
        window().grab().save(shot);
    }
}

QString AppClient::chat() {
    return window().chatBox().toPlainText();
}

// Polls the whole chat text, so text shown earlier satisfies the wait at once.
bool AppClient::chatSays(const QString& text, int ms) {
    return WaitUntil([&] { return chat().contains(text); }, ms);
}

} // namespace halvora::testing
