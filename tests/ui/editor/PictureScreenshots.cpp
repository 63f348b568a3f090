#include "PictureFixture.h"

#include <QDir>

#include <functional>

namespace
{

// Where screenshots go: the folder named by SORVANTINE_ARTIFACTS_DIR, else the working folder.
QString ArtifactsDir()
{
    const QString strDir = qEnvironmentVariable("SORVANTINE_ARTIFACTS_DIR", QStringLiteral("."));
    QDir().mkpath(strDir);
    return strDir;
}

using MarkOperation = void (CControllerPicture::*)(ControlKind, int);

// A few controls of every kind and a few lamps on both LED halves.
void MarkSome(CControllerPicture& picture, int nModel, MarkOperation pMark)
{
    const int aButtons0[] = {1, 5, 10, 18, 24, 29, 40, 41};
    const int aButtons1[] = {2, 5, 8, 25, 35, 36, 53, 59, 62};
    if (nModel == 0)
        for (int n : aButtons0)
            (picture.*pMark)(ControlKind::Button, n);
    else
        for (int n : aButtons1)
            (picture.*pMark)(ControlKind::Button, n);
    for (int n : {1, 8})
        (picture.*pMark)(ControlKind::Pot, n);
    for (int n : {1, 6})
        (picture.*pMark)(ControlKind::Fader, n);
    (picture.*pMark)(ControlKind::Jog, 1);
    // Steady lamps of buttons 37 / 47 and 4 / 4, blinking lamps of the play buttons.
    const int nLedCount = nModel == 0 ? 30 : 98;
    for (int n : {1, 10, nLedCount})
        (picture.*pMark)(ControlKind::Led, n);
}

} // namespace

// Renders both models in each look and keeps the images for people to look at.
class PictureScreenshotModel : public PictureTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(PictureScreenshotModel, ScreenshotsOfBothModelsInEveryLook)
{
    const std::pair<const char*, MarkOperation> aLooks[] = {
        {"plain", nullptr},
        {"selected", &CControllerPicture::MarkSelected},
        {"modified", &CControllerPicture::MarkModified},
        {"conflict", &CControllerPicture::MarkConflict},
        {"conflict_question", &CControllerPicture::MarkConflictPrompt},
    };
    const QString strDir = ArtifactsDir();
    const int nModel = GetParam();
    Build(nModel);
    for (const auto& [pszLook, pMark] : aLooks)
    {
        Picture().ResetMarks();
        if (pMark != nullptr)
            MarkSome(Picture(), nModel, pMark);
        const QImage shot = Shot();
        const QString strPath =
            QStringLiteral("%1/picture_model%2_%3.png").arg(strDir).arg(nModel).arg(pszLook);
        EXPECT_TRUE(shot.save(strPath)) << strPath.toStdString();
    }
    if (nModel == 1)
    {
        Picture().ResetMarks();
        m_state.m_bShiftA = true;
        m_state.m_bShiftB = true;
        m_state.m_nCtrlState = 2;
        Picture().ShowShiftLayer(Deck::A);
        Picture().ShowShiftLayer(Deck::B);
        Picture().ShowCtrlLayer();
        const QString strPath = QStringLiteral("%1/picture_model1_shift_ctrl2.png").arg(strDir);
        EXPECT_TRUE(Shot().save(strPath)) << strPath.toStdString();
    }
    Picture().DestroyHotSpots();
}

INSTANTIATE_TEST_SUITE_P(BothModels, PictureScreenshotModel, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return info.param == 0 ? "Ardo" : "Belvik"; });
