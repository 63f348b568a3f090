#include "res/ResourceInit.h"

#include <QApplication>

#include <gtest/gtest.h>

// The main of every UI test binary: one application object for the whole binary, on the
// offscreen platform unless the caller chose another, with the program's images registered.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    InitSorvantineResources();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
