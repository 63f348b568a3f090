#include "WidgetsTestSupport.h"

#include "widgets/EditTrans.h"
#include "widgets/MemDC.h"

#include <QBuffer>
#include <QLabel>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

} // namespace

TEST(EditTrans, TypingOverThePictureLeavesNoTracesAndHasNoUndo)
{
    QWidget window;
    window.resize(200, 40);
    auto* pPicture = new QLabel(&window);
    pPicture->setGeometry(0, 0, 200, 40);
    QPixmap pixmap(200, 40);
    pixmap.fill(kRed);
    pPicture->setPixmap(pixmap);
    CEditTrans edit(&window);
    edit.setFrame(false);
    edit.setGeometry(10, 5, 180, 30);
    QFont font = edit.font();
    font.setPixelSize(20);
    edit.setFont(font);
    ShowAndSettle(window);
    edit.setFocus();
    QSignalSpy changes(&edit, &QLineEdit::textChanged);

    QTest::keyClicks(&edit, QStringLiteral("WWWW"));
    EXPECT_EQ(edit.text(), QStringLiteral("WWWW"));
    EXPECT_EQ(changes.count(), 4); // emptying the history sends no extra notifications
    EXPECT_FALSE(edit.isUndoAvailable());
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("WWWW"));

    // Editing in the middle keeps the cursor where the user put it.
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Right);
    QTest::keyClicks(&edit, QStringLiteral("ii"));
    EXPECT_EQ(edit.text(), QStringLiteral("WiiWWW"));
    EXPECT_EQ(edit.cursorPosition(), 3);
    EXPECT_FALSE(edit.isUndoAvailable());

    edit.clearFocus();
    QCoreApplication::processEvents();
    const QRect rectEdit(10, 5, 180, 30);
    QImage shot = Grab(window);
    EXPECT_GT(CountColour(shot, rectEdit, kBlack, 40), 20);
    EXPECT_GT(CountColour(shot, rectEdit, kRed, 0), 180 * 30 / 2); // the picture behind the text

    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_End);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_TRUE(edit.text().isEmpty());
    edit.clearFocus();
    QCoreApplication::processEvents();
    shot = Grab(window);
    EXPECT_EQ(CountColour(shot, rectEdit, kRed, 0), 180 * 30);
}

TEST(MemDC, DrawsOffScreenInTargetCoordinatesAndCopiesOnDestruction)
{
    QImage target(40, 40, QImage::Format_RGB32);
    target.fill(kWhite);
    {
        QPainter painter(&target);
        CMemDC memory(painter, QRect(10, 10, 20, 20));
        ASSERT_TRUE(memory.IsMemory());
        memory->fillRect(QRect(15, 15, 5, 5), kRed);
        memory->fillRect(QRect(0, 0, 40, 12), kBlack); // clipped to the rectangle
        EXPECT_EQ(target.pixelColor(16, 16), kWhite);  // nothing on the target yet
    }
    EXPECT_EQ(target.pixelColor(16, 16), kRed);
    EXPECT_EQ(target.pixelColor(12, 11), kBlack);
    EXPECT_EQ(target.pixelColor(12, 13), kWhite); // not drawn: left as it was
    EXPECT_EQ(target.pixelColor(5, 5), kWhite);   // outside the rectangle
    EXPECT_EQ(target.pixelColor(35, 35), kWhite);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    QPainter printer(&pdf);
    CMemDC direct(printer);
    EXPECT_FALSE(direct.IsMemory());
    EXPECT_EQ(&direct.Painter(), &printer);
}
