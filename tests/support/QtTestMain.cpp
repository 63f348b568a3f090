#include "res/ResourceInit.h"

#include <QApplication>
#include <QFontDatabase>

#include <gtest/gtest.h>

// The main of every UI test binary: one application object for the whole binary, on the
// offscreen platform unless the caller chose another, with the program's images registered.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
#ifdef _WIN32
    // Under Wine the test prefix stands other fonts in for Verdana, Tahoma and Arial. Enumerating
    // a stand-in family also lists its regular face under each name it stands in for, and Qt
    // then takes that family as complete with the one face (a bold Verdana would be the regular
    // face emboldened): asked for first, each replaced family gets all its faces.
    for (const char* pszFamily : {"Verdana", "Tahoma", "Arial"})
        QFontDatabase::styles(QString::fromLatin1(pszFamily));
#endif
    InitSorvantineResources();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
