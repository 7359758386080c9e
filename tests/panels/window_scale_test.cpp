// The whole game window at screen size k: side buttons, the inventory grid and its cells, the
// chat box and the dialogs are k times their 1x size, and a change reaches open dialogs.
#include "panels/dialogs.h"
#include "panels/inventory_grid.h"
#include "panels/inventory_panel.h"
#include "panels_fixture.h"
#include <QTextEdit>

namespace halvora::testing {
namespace {

// Sizes are exactly k times; a place below or beside text may be up to k pixels off, as a
// line of text at k times the font size rounds its height on its own.
void ExpectKTimes(const QRect& at, const QRect& one, int k, const char* what) {
    EXPECT_EQ(at.size(), one.size() * k) << what << " at " << k << "x";
    EXPECT_NEAR(at.x(), one.x() * k, k) << what << " at " << k << "x";
    EXPECT_NEAR(at.y(), one.y() * k, k) << what << " at " << k << "x";
}

// A dialog sized by its text: within k pixels of k times.
void ExpectNearKTimes(QSize at, QSize one, int k, const char* what) {
    EXPECT_NEAR(at.width(), one.width() * k, k) << what << " at " << k << "x";
    EXPECT_NEAR(at.height(), one.height() * k, k) << what << " at " << k << "x";
}

class WindowScale : public PanelsTest {
protected:
    WindowScale() {
        Item(5, "Gold", ItemCurrency, 5);
        Item(7, "Sword", ItemWeapon, 3);
        Hold(1, 7);
        Hold(2, 5, 250);
        Enter();
        click(&window(), "picInventory");
    }
    QRect inWindow(QWidget* w) { return QRect(w->mapTo(&window(), QPoint(0, 0)), w->size()); }
    void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    struct Rects {
        QRect button, grid, cell, chat, bar;
        QSize trade;
        int chatFont = 0;
    };
    Rects measure() {
        settle();
        auto* grid = find<InventoryGrid>(&window(), "picInv");
        Rects r;
        r.button = inWindow(find(&window(), "picInventory"));
        r.grid = inWindow(grid);
        r.cell = grid->cellRect(7);
        r.chat = inWindow(&window().chatBox());
        r.bar = inWindow(find<QWidget>(&window(), "HpBar")->parentWidget());
        r.chatFont = QFontInfo(window().chatBox().font()).pixelSize();
        if (TradeDialog* t = panels->tradeDialog())
            r.trade = t->size();
        return r;
    }
};

TEST_F(WindowScale, EverythingIsKTimesItsOneXRectangle) {
    dispatcher.handleMessage(TradeMessage("0", {"0", "0", "0", "0", "5", "10", "7", "1"}));
    ASSERT_NE(panels->tradeDialog(), nullptr);
    const Rects one = measure();
    ASSERT_FALSE(one.trade.isEmpty());
    for (int k : {2, 3, 1, 3}) {
        window().setScale(k); // with the trade dialog open
        const Rects at = measure();
        ExpectKTimes(at.button, one.button, k, "side button");
        ExpectKTimes(at.grid, one.grid, k, "inventory grid");
        ExpectKTimes(at.cell, one.cell, k, "inventory cell");
        ExpectKTimes(at.chat, one.chat, k, "chat box");
        ExpectKTimes(at.bar, one.bar, k, "vital bar");
        EXPECT_EQ(at.chatFont, one.chatFont * k) << k;
        ExpectNearKTimes(at.trade, one.trade, k, "trade");
    }
}

TEST_F(WindowScale, ADialogOpenedAtASizeOpensAtThatSize) {
    click(&window(), "picTrain");
    ASSERT_NE(panels->trainingDialog(), nullptr);
    settle();
    const QSize one = panels->trainingDialog()->size();
    panels->trainingDialog()->close();
    settle();
    window().setScale(2);
    click(&window(), "picTrain");
    ASSERT_NE(panels->trainingDialog(), nullptr);
    settle();
    ExpectNearKTimes(panels->trainingDialog()->size(), one, 2, "training");
}

TEST_F(WindowScale, ItemPicturesAreEnlargedByWholePixels) {
    window().setScale(3);
    settle();
    auto* grid = find<InventoryGrid>(&window(), "picInv");
    const QImage shown = grid->grab().toImage();
    const QRect cell = grid->cellRect(0);
    // Every picture pixel is a block of 3 x 3 of one colour.
    for (int y = 0; y < 32; y += 5)
        for (int x = 0; x < 32; x += 7) {
            const QRgb c = shown.pixel(cell.left() + x * 3, cell.top() + y * 3);
            for (int dy = 0; dy < 3; ++dy)
                for (int dx = 0; dx < 3; ++dx)
                    ASSERT_EQ(shown.pixel(cell.left() + x * 3 + dx, cell.top() + y * 3 + dy), c)
                        << x << "," << y;
        }
}

} // namespace
} // namespace halvora::testing
