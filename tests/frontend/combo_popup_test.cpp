// Drop-down lists open in the game's colours: no light frame around the list.
#include "frontend/style.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace halvora;

// Applies the game's style sheet to the application, opens a combo popup and grabs its image. It
// then counts pixels brighter than gray 200 in the two outermost rows and columns; any such pixel
// means a light frame.
TEST(ComboPopup, OpensWithoutALightBorder) {
    const QString before = qApp->styleSheet();
    qApp->setStyleSheet(HalvoraStyleSheet());
    {
        QWidget w;
        auto* combo = new QComboBox(&w);
        combo->addItems({QStringLiteral("Warrior"), QStringLiteral("Mage")});
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        combo->showPopup();
        QWidget* popup = combo->view()->window();
        // The popup must be its own top-level window, not the host widget.
        ASSERT_NE(popup, &w);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        const QImage img = popup->grab().toImage();
        ASSERT_GT(img.width(), 4);
        int light = 0;
        for (int x = 0; x < img.width(); ++x)
            for (int y : {0, 1, img.height() - 2, img.height() - 1})
                light += qGray(img.pixel(x, y)) > 200 ? 1 : 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x : {0, 1, img.width() - 2, img.width() - 1})
                light += qGray(img.pixel(x, y)) > 200 ? 1 : 0;
        EXPECT_EQ(light, 0);
        combo->hidePopup();
    }
    // Restored after the block has destroyed its widgets, so later tests see the application's
    // earlier look.
    qApp->setStyleSheet(before);
}
