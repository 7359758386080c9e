/*
 * Drives the Ip Config screen from the main menu. Accepted IP and port text is written to
 * config.ini exactly as typed. Refused input shows a critical box and leaves the file alone. Edits
 * abandoned with Esc stay in the fields, and a saved address does not affect the running session's
 * login.
 */
#include "frontend/ip_config_screen.h"
#include "menu_fixture.h"

using namespace halvora;
using namespace halvora::testing;

namespace {
// One attempt at the screen; refusal is the text the box must show.
struct IpCase {
    const char* ip;
    const char* port;
    const char* refusal; // nullptr: saved exactly as typed
};
} // namespace

TEST_F(MenuTest, IpConfigChecksTheFieldsAndStoresThemAsTyped) {
    start(); // config.ini now holds 0.0.0.0 and 0
    const IpCase cases[] = {
        {"example.org", "8080abc", nullptr},
        {"example.org", "abc", "Inform a correct Port."},
        {"example.org", "0", "Inform a correct Port."},
        {"example.org", "0.5", nullptr},
        {"   ", "4000", "Inform a correct IP."},
        {" 10.0.0.1 ", "4000", nullptr},
    };
    // Each case first resets IP to before and PORT to 1. A refused case then shows as IP=before
    // still being in the file.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ip) + " / " + c.port);
        WriteIniValue("IPCONFIG", "IP", "before", configPath());
        WriteIniValue("IPCONFIG", "PORT", "1", configPath());
        click(frontend->mainMenu(), "picIpConfig");
        IpConfigScreen* s = frontend->ipConfig();
        ASSERT_TRUE(s->isVisible());
        type(s, "txtIP", c.ip);
        type(s, "txtPort", c.port);
        click(s, "picConfirm");
        QFile f(configPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray file = f.readAll();
        // A refusal keeps the screen open. Closing the box and cancelling returns to the main
        // menu, which every case must end on.
        if (c.refusal) {
            ASSERT_NE(OpenBox(), nullptr);
            EXPECT_EQ(OpenBox()->text(), c.refusal);
            EXPECT_EQ(OpenBox()->icon(), QMessageBox::Critical);
            EXPECT_TRUE(s->isVisible());
            EXPECT_TRUE(file.contains("IP=before\n"));
            CloseBoxes();
            click(s, "picCancel");
        } else {
            EXPECT_EQ(OpenBox(), nullptr);
            EXPECT_TRUE(file.contains(QByteArray("IP=") + c.ip + "\n"));
            EXPECT_TRUE(file.contains(QByteArray("PORT=") + c.port + "\n"));
            EXPECT_FALSE(s->isVisible());
        }
        EXPECT_TRUE(frontend->mainMenu()->isVisible());
    }
}

TEST_F(MenuTest, IpConfigShowsTheFileFirstAndKeepsAbandonedEditsAfterwards) {
    WriteIniValue("IPCONFIG", "IP", "game.example", configPath());
    WriteIniValue("IPCONFIG", "PORT", "4000", configPath());
    start();
    click(frontend->mainMenu(), "picIpConfig");
    auto* ip = frontend->ipConfig()->findChild<QLineEdit*>("txtIP");
    EXPECT_EQ(ip->text(), "game.example");
    EXPECT_EQ(frontend->ipConfig()->findChild<QLineEdit*>("txtPort")->text(), "4000");
    ip->setText("abandoned");
    QTest::keyClick(frontend->ipConfig(), Qt::Key_Escape); // Esc is Cancel
    EXPECT_TRUE(frontend->mainMenu()->isVisible());
    click(frontend->mainMenu(), "picIpConfig");
    // The same fields are reused on each opening, so the abandoned text is still shown while the
    // file keeps the old IP.
    EXPECT_EQ(ip->text(), "abandoned");
    EXPECT_EQ(ReadIniValue("IPCONFIG", "IP", configPath()), "game.example");
}

// After a different address and port are saved, login in the same session still reaches the peer
// with one connection.
TEST_F(MenuTest, ANewAddressTakesEffectOnlyAtTheNextStart) {
    pointAtPeer();
    start();
    click(frontend->mainMenu(), "picIpConfig");
    type(frontend->ipConfig(), "txtIP", "10.255.255.1");
    type(frontend->ipConfig(), "txtPort", "9");
    click(frontend->ipConfig(), "picConfirm");
    logIn(); // still reaches the peer
    EXPECT_EQ(peer.connections(), 1);
}
