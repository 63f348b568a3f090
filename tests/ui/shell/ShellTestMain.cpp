#include "res/ResourceInit.h"

#include <QApplication>

#include <gtest/gtest.h>

// One application object for the whole binary, on the offscreen platform (an 800 x 600 screen)
// unless the caller chose another.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    InitSorvantineResources();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
