#include "model/ModelTables.h"
#include "res/DialogTemplates.h"
#include "res/Menu.h"
#include "res/ResourceIds.h"
#include "res/StringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

// Every hot spot's caption names the control its row refers to, with the letter of the
// reference's kind and the reference's number ("Push Button 12" shows "B12", the Belvik's
// "State 03" "S03"), and each caption block ends where the largest model's controls of that kind
// end.
TEST(StringTable, EveryHotSpotCaptionNamesItsRowsControl)
{
    const std::pair<std::string, char> aLetters[] = {
        {"Push Button ", 'B'}, {"State ", 'S'}, {"P", 'P'}, {"Fader ", 'F'}, {"J ", 'J'}};
    const auto LetterOf = [&](const std::string& strReference)
    {
        for (const auto& [strPrefix, chLetter] : aLetters)
            if (strReference.starts_with(strPrefix))
                return chLetter;
        return '?';
    };
    std::map<ControlKind, int> aBlockSize;
    for (int nModel : {0, 1})
    {
        const ModelTable& table = GetModelTable(nModel);
        std::map<ControlKind, int> aIndexInKind;
        for (std::size_t nRow = 0; nRow < table.aRows.size(); ++nRow)
        {
            const ControlKind kind = table.aKinds[nRow];
            if (kind == ControlKind::Led)
                continue;
            const int nIndex = aIndexInKind[kind]++;
            const std::string strReference = table.aRows[nRow].pszReference;
            const std::string strCaption = LoadResString(CaptionStringId(kind, nIndex));
            ASSERT_EQ(strCaption.size(), 3u) << strReference;
            EXPECT_EQ(strCaption[0], LetterOf(strReference)) << strReference;
            EXPECT_EQ(strCaption.substr(1), strReference.substr(strReference.size() - 2)) << strReference;
        }
        for (const auto& [kind, nCount] : aIndexInKind)
            aBlockSize[kind] = std::max(aBlockSize[kind], nCount);
    }
    ASSERT_EQ(aBlockSize.size(), 4u);
    for (const auto& [kind, nCount] : aBlockSize)
    {
        EXPECT_TRUE(HasResString(CaptionStringId(kind, nCount - 1))) << KindText(kind);
        EXPECT_FALSE(HasResString(CaptionStringId(kind, nCount))) << KindText(kind);
    }
    EXPECT_EQ(CaptionStringId(ControlKind::Led, 0), 0);
    EXPECT_EQ(LoadResString(99999), "");
}

TEST(DialogTemplates, MainWindowTemplate)
{
    const DialogTemplate* pMain = FindDialogTemplate(kIddMain);
    ASSERT_NE(pMain, nullptr);
    EXPECT_STREQ(pMain->pszTitle, "Sorvantine");
    EXPECT_EQ(pMain->nWidth, 477);
    EXPECT_EQ(pMain->nHeight, 422);
    EXPECT_STREQ(pMain->pszFont, "MS Shell Dlg");
    EXPECT_EQ(pMain->nPointSize, 8);
    EXPECT_TRUE(pMain->nStyle & kDlgVScroll);
    EXPECT_EQ(pMain->nMenu, kIdrMainMenu);

    // Panel rows: the caption of each row starts at its row top.
    const std::pair<int, int> aRows[] = {
        {kIdcHeaderFactory, 302},     {kIdcCaptionReference, 313},   {kIdcCaptionName, 328},
        {kIdcCaptionType, 340},       {kIdcCaptionDirection, 352},   {kIdcCaptionMidi, 364},
        {kIdcCaptionFirstValue, 376}, {kIdcCaptionSecondValue, 387}, {kIdcCaptionCwSlow, 398},
        {kIdcCaptionCwFast, 410},
    };
    for (auto [nId, nRow] : aRows)
    {
        const DialogControl* pCtl = FindDialogControl(*pMain, nId);
        ASSERT_NE(pCtl, nullptr) << nId;
        EXPECT_NEAR(pCtl->rc.nTop, nRow, 1) << nId;
    }

    const std::pair<int, int> aLimits[] = {
        {kIdcUserName, 18},       {kIdcUserMidi, 5},   {kIdcUserData1, 5}, {kIdcUserFirstValue, 3},
        {kIdcUserSecondValue, 3}, {kIdcUserCwSlow, 3}, {kIdcUserCwFast, 3}};
    for (auto [nId, nLimit] : aLimits)
    {
        const DialogControl* pCtl = FindDialogControl(*pMain, nId);
        ASSERT_NE(pCtl, nullptr) << nId;
        EXPECT_EQ(pCtl->eClass, ControlClass::Edit) << nId;
        EXPECT_EQ(pCtl->nMaxLength, nLimit) << nId;
    }
    EXPECT_EQ(FindDialogControl(*pMain, kIdcControlSelector)->eClass, ControlClass::DropDownList);
    EXPECT_EQ(FindDialogControl(*pMain, kIdcUserMsgType)->eClass, ControlClass::DropDownList);
    EXPECT_STREQ(FindDialogControl(*pMain, kIdcDecView)->pszText, "    Dec View");
    EXPECT_STREQ(FindDialogControl(*pMain, kIdcHexView)->pszText, "    Hex View");
    // Only the start picture shows before the first map.
    EXPECT_FALSE(FindDialogControl(*pMain, kIdcStartPicture)->nStyle & kCtlHidden);
    EXPECT_TRUE(FindDialogControl(*pMain, kIdcPicture)->nStyle & kCtlHidden);
    // The jog background holds the two jog rows, the other one ends above them.
    const DialogControl* pJog = FindDialogControl(*pMain, kIdcPanelJogPicture);
    const DialogControl* pOther = FindDialogControl(*pMain, kIdcPanelPicture);
    const DialogControl* pCwSlow = FindDialogControl(*pMain, kIdcUserCwSlow);
    EXPECT_GE(pJog->rc.nTop + pJog->rc.nHeight, 410 + 10);
    EXPECT_LE(pOther->rc.nTop + pOther->rc.nHeight, pCwSlow->rc.nTop);
}

TEST(DialogTemplates, EveryTemplateHasTheIdsTheProgramUses)
{
    const std::pair<int, std::vector<int>> aCases[] = {
        {kIddMain, {1001, 1191, 1045, 1162, 1015, 1016, 1017, 1018, 1019, 1021, 1022, 1023, 1025, 1043,
                    1044, 1034, 1024, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033, 1048, 1036, 1037,
                    1049, 1196, 1197, 1050, 1051, 1052, 1005, 1174, 1175, 1192, 1193, 1457}},
        {kIddAbout, {1455, 1456, kIdOk}},
        {kIddDetect, {1179, 1180, 1001, kIdOk, kIdCancel}},
        {kIddLearn, {1181, 1182, 1183, 1189, kIdOk, kIdCancel}},
        {kIddLearning, {1182, 1184, 1185, 1186, 1187, 1188, 1198}},
    };
    for (const auto& [nDialog, aIds] : aCases)
    {
        const DialogTemplate* pDlg = FindDialogTemplate(nDialog);
        ASSERT_NE(pDlg, nullptr) << nDialog;
        for (int nId : aIds)
            EXPECT_NE(FindDialogControl(*pDlg, nId), nullptr) << "dialog " << nDialog << " control " << nId;
    }
    const DialogTemplate* pDetect = FindDialogTemplate(kIddDetect);
    EXPECT_EQ(pDetect->nWidth, 201);
    EXPECT_EQ(pDetect->nHeight, 102);
    EXPECT_EQ(FindDialogControl(*pDetect, 1001)->nImage, kIdbDialog);
    EXPECT_TRUE(FindDialogControl(*FindDialogTemplate(kIddLearn), kIdCancel)->nStyle & kCtlHidden);
    EXPECT_EQ(FindDialogTemplate(12345), nullptr);
}

TEST(DialogTemplates, ControlsAreUniqueAndInsideTheirDialog)
{
    for (const DialogTemplate& dlg : AllDialogTemplates())
    {
        std::set<int> ids;
        for (const DialogControl& ctl : dlg.aControls)
        {
            if (ctl.nId != -1)
            {
                EXPECT_TRUE(ids.insert(ctl.nId).second) << "dialog " << dlg.nId << " repeats " << ctl.nId;
            }
            // Drop-down lists give their open height; only their closed part must fit.
            const int nHeight = ctl.eClass == ControlClass::DropDownList ? 12 : ctl.rc.nHeight;
            EXPECT_GE(ctl.rc.nLeft, 0) << ctl.nId;
            EXPECT_GE(ctl.rc.nTop, 0) << ctl.nId;
            EXPECT_LE(ctl.rc.nLeft + ctl.rc.nWidth, dlg.nWidth)
                << "dialog " << dlg.nId << " control " << ctl.nId;
            EXPECT_LE(ctl.rc.nTop + nHeight, dlg.nHeight) << "dialog " << dlg.nId << " control " << ctl.nId;
        }
    }
}

TEST(Menu, MainMenuItemsInOrder)
{
    const MenuTemplate* pMenu = FindMenuTemplate(kIdrMainMenu);
    ASSERT_NE(pMenu, nullptr);
    struct Expected
    {
        const char* pszPopup;
        const char* pszText;
        int nCommand;
        bool bDisabled;
    };
    const Expected aExpected[] = {
        {"File", "New", 57600, false},
        {"File", "Load", 32772, true},
        {"File", "Reset", 32778, true},
        {"File", "Save", 57603, true},
        {"File", "Save As...", 32785, true},
        {"File", "Print", 57607, true},
        {"File", "Export Cheat Sheet...", 32790, true},
        {"Edit", "Undo", 57643, true},
        {"Edit", "Redo", 57644, true},
        {"View", "Assignments", 32791, false},
        {"Options", "Learn", 32776, false},
        {"Help", "About Sorvantine", 32782, false},
        {"Help", "Open Manual", 32783, false},
    };
    std::vector<Expected> aActual;
    for (const MenuPopup& popup : pMenu->aPopups)
    {
        for (const MenuItem& item : popup.aItems)
        {
            if (!item.IsSeparator())
                aActual.push_back({popup.pszText, item.pszText, item.nCommand, item.bStartsDisabled});
        }
    }
    ASSERT_EQ(aActual.size(), std::size(aExpected));
    for (std::size_t i = 0; i < aActual.size(); ++i)
    {
        EXPECT_STREQ(aActual[i].pszPopup, aExpected[i].pszPopup) << i;
        EXPECT_STREQ(aActual[i].pszText, aExpected[i].pszText) << i;
        EXPECT_EQ(aActual[i].nCommand, aExpected[i].nCommand) << i;
        EXPECT_EQ(aActual[i].bDisabled, aExpected[i].bDisabled) << i;
    }
    EXPECT_EQ(FindMenuItem(*pMenu, 0), nullptr);
    EXPECT_STREQ(FindMenuItem(*pMenu, kCmdFilePrint)->pszText, "Print");
    EXPECT_EQ(FindMenuTemplate(129), nullptr);
}

} // namespace
