#include "DialogTemplates.h"

#include "ResourceIds.h"

#include <algorithm>

namespace
{

constexpr const char* kDialogFont = "MS Shell Dlg";
constexpr int kDialogPoints = 8;

using C = ControlClass;

constexpr DialogControl Static(int nId, const char* pszText, DialogRect rc, std::uint32_t nStyle = 0)
{
    return {nId, C::StaticText, pszText, rc, nStyle, 0, 0};
}
constexpr DialogControl Picture(int nId, DialogRect rc, int nImage, std::uint32_t nStyle = 0)
{
    return {nId, C::Picture, "", rc, nStyle, 0, nImage};
}
constexpr DialogControl Edit(int nId, DialogRect rc, int nMaxLength, std::uint32_t nStyle = kCtlHidden)
{
    return {nId, C::Edit, "", rc, nStyle, nMaxLength, 0};
}
constexpr DialogControl Button(int nId, const char* pszText, DialogRect rc, std::uint32_t nStyle = 0)
{
    return {nId, C::PushButton, pszText, rc, nStyle, 0, 0};
}

// Columns of the property panel: captions, Factory Settings, Your Settings, buttons.
constexpr int kCaptionX = 8;
constexpr int kCaptionW = 92;
constexpr int kFactoryX = 104;
constexpr int kColumnW = 120;
constexpr int kUserX = 230;
constexpr int kButtonX = 380;
constexpr int kButtonW = 60;
constexpr int kButtonH = 14;
constexpr int kTextH = 9;
constexpr int kEditH = 10;

// A caption or value text of the panel row whose top is nRow.
constexpr DialogRect Text(int nX, int nRow, int nWidth = kColumnW)
{
    return {nX, nRow + 1, nWidth, kTextH};
}
// An edit field of the panel row whose top is nRow.
constexpr DialogRect Field(int nRow, int nWidth, int nX = kUserX)
{
    return {nX, nRow - 1, nWidth, kEditH};
}

constexpr int kRowHeaders = 302;
constexpr int kRowReference = 313;
constexpr int kRowName = 328;
constexpr int kRowType = 340;
constexpr int kRowDirection = 352;
constexpr int kRowMidi = 364;
constexpr int kRowFirstValue = 376;
constexpr int kRowSecondValue = 387;
constexpr int kRowCwSlow = 398;
constexpr int kRowCwFast = 410;

constexpr std::uint32_t kH = kCtlHidden;

const DialogControl kMainControls[] = {
    // Picture area.
    Picture(kIdcPicture, {0, 0, 477, 290}, 0, kH),
    Picture(kIdcStartPicture, {0, 0, 477, 290}, kIdbStartPicture),
    // Panel backgrounds: 1162 ends below the second value row, 1045 holds the two jog rows as well.
    Picture(kIdcPanelPicture, {0, 296, 477, 101}, kIdbPanel, kH),
    Picture(kIdcPanelJogPicture, {0, 296, 477, 126}, kIdbPanel, kH),
    // Headers.
    Static(kIdcHeaderFactory, "Factory Settings", Text(kFactoryX, kRowHeaders), kH),
    Static(kIdcHeaderUser, "Your Settings", Text(kUserX, kRowHeaders), kH),
    // Captions.
    Static(kIdcCaptionReference, "Reference:", Text(kCaptionX, kRowReference, kCaptionW), kH),
    Static(kIdcCaptionName, "Name:", Text(kCaptionX, kRowName, kCaptionW), kH),
    Static(kIdcCaptionType, "Type:", Text(kCaptionX, kRowType, kCaptionW), kH),
    Static(kIdcCaptionDirection, "Direction:", Text(kCaptionX, kRowDirection, kCaptionW), kH),
    Static(kIdcCaptionMidi, "Midi:", Text(kCaptionX, kRowMidi, kCaptionW), kH),
    Static(kIdcCaptionFirstValue, "Released:", Text(kCaptionX, kRowFirstValue, kCaptionW), kH),
    Static(kIdcCaptionSecondValue, "Pressed:", Text(kCaptionX, kRowSecondValue, kCaptionW), kH),
    Static(kIdcCaptionCwSlow, "Clockwise Slow:", Text(kCaptionX, kRowCwSlow, kCaptionW), kH),
    Static(kIdcCaptionCwFast, "Clockwise Fast:", Text(kCaptionX, kRowCwFast, kCaptionW), kH),
    // Factory Settings column.
    {kIdcControlSelector,
     C::DropDownList,
     "",
     {kFactoryX, kRowReference - 1, kColumnW, 120},
     kH | kCtlVScroll,
     0,
     0},
    Static(kIdcFactoryName, "", Text(kFactoryX, kRowName), kH),
    Static(kIdcFactoryType, "", Text(kFactoryX, kRowType), kH),
    Static(kIdcFactoryDirection, "", Text(kFactoryX, kRowDirection), kH),
    Static(kIdcFactoryMidi, "", Text(kFactoryX, kRowMidi), kH),
    Static(kIdcFactoryFirstValue, "", Text(kFactoryX, kRowFirstValue), kH),
    Static(kIdcFactorySecondValue, "", Text(kFactoryX, kRowSecondValue), kH),
    Static(kIdcFactoryCwSlow, "", Text(kFactoryX, kRowCwSlow), kH),
    Static(kIdcFactoryCwFast, "", Text(kFactoryX, kRowCwFast), kH),
    // Your Settings column.
    Static(kIdcReferenceText, "", Text(kUserX, kRowReference), kH),
    Edit(kIdcUserName, Field(kRowName, kColumnW), 18),
    Static(kIdcUserType, "", Text(kUserX, kRowType), kH),
    Static(kIdcUserDirection, "", Text(kUserX, kRowDirection), kH),
    Edit(kIdcUserMidi, Field(kRowMidi, 40), 5),
    {kIdcUserMsgType, C::DropDownList, "", {kUserX, kRowMidi - 2, 86, 110}, kH | kCtlVScroll, 0, 0},
    Edit(kIdcUserData1, Field(kRowMidi, 30, kUserX + 90), 5),
    Edit(kIdcUserFirstValue, Field(kRowFirstValue, 30), 3),
    Edit(kIdcUserSecondValue, Field(kRowSecondValue, 30), 3),
    Edit(kIdcUserCwSlow, Field(kRowCwSlow, 30), 3),
    Edit(kIdcUserCwFast, Field(kRowCwFast, 30), 3),
    // Buttons beside the rows.
    Button(kIdcResetAll, "Reset all", {kButtonX, 313, kButtonW, kButtonH}, kH),
    Button(kIdcApply, "Apply", {kButtonX, 331, kButtonW, kButtonH}, kH | kCtlDisabled),
    Button(kIdcCancelEdit, "Cancel", {kButtonX, 347, kButtonW, kButtonH}, kH | kCtlDisabled),
    Button(kIdcDecView, "    Dec View", {kButtonX, 366, kButtonW, kButtonH}, kH),
    Button(kIdcHexView, "    Hex View", {kButtonX, 382, kButtonW, kButtonH}, kH),
};

const DialogControl kAboutControls[] = {
    Picture(kIdcAboutIcon, {11, 14, 20, 20}, kIdiMain, kCtlIcon),
    Static(kIdcAboutVersion, "Sorvantine Version 1.0", {42, 14, 130, 8}),
    Static(kIdcAboutLine2, "Velmaran Mixdeck Series MIDI mapping utility", {42, 26, 130, 16}, kCtlMultiline),
    Button(kIdOk, "OK", {178, 7, 50, 14}, kCtlDefault),
};

const DialogControl kDetectControls[] = {
    Picture(kIdcDetectPicture, {0, 0, 201, 102}, kIdbDialog),
    Static(kIdcDetectLabel, "Please select the device you want to map:", {12, 8, 177, 10}),
    {kIdcDeviceList, C::ListBox, "", {12, 22, 177, 52}, kCtlVScroll | kCtlBorder, 0, 0},
    Button(kIdOk, "OK", {30, 80, kButtonW, kButtonH}, kCtlDefault),
    Button(kIdCancel, "Cancel", {111, 80, kButtonW, kButtonH}),
};

const DialogControl kLearnControls[] = {
    Picture(kIdcLearnPicture, {0, 0, 201, 118}, kIdbDialog),
    Static(kIdcLearnLabel, "Please select the MIDI device you want\nto use as source from the list below :",
           {12, 8, 177, 20}, kCtlMultiline),
    {kIdcLearnPortList, C::ListBox, "", {12, 32, 177, 56}, kCtlVScroll | kCtlBorder, 0, 0},
    Static(kIdcLearnStatus, "", {12, 90, 177, 8}, kCtlHidden),
    Button(kIdOk, "Start Learning", {20, 99, 70, kButtonH}, kCtlDefault),
    Button(kIdCancel, "Cancel", {121, 99, kButtonW, kButtonH}, kCtlHidden),
};

const DialogControl kLearningControls[] = {
    Picture(kIdcLearningPicture, {0, 0, 180, 96}, kIdbDialog),
    Static(kIdcLearnLabel, "Message received", {10, 6, 160, 10}),
    Static(kIdcLearningMidiLabel, "Midi    : ", {10, 22, 40, 10}),
    Static(kIdcLearningMidi, "", {52, 22, 120, 10}),
    Static(kIdcLearningValueLabel, "Value : ", {10, 36, 40, 10}),
    Static(kIdcLearningValue, "", {52, 36, 120, 10}),
    Static(kIdcLearningHint,
           "Select one of the controls on the controller, then click the field you want to map.",
           {10, 54, 160, 34}, kCtlMultiline),
};

const DialogTemplate kTemplates[] = {
    {kIddAbout, "About Sorvantine", 235, 55, kDialogFont, kDialogPoints, kDlgSysMenu, 0, kAboutControls},
    {kIddMain, "Sorvantine", 477, 422, kDialogFont, kDialogPoints, kDlgVScroll | kDlgSysMenu | kDlgMinimize,
     kIdrMainMenu, kMainControls},
    {kIddDetect, "Sorvantine", 201, 102, kDialogFont, kDialogPoints, kDlgSysMenu, 0, kDetectControls},
    {kIddLearn, "Sorvantine", 201, 118, kDialogFont, kDialogPoints, kDlgSysMenu, 0, kLearnControls},
    {kIddLearning, "Message received", 180, 96, kDialogFont, kDialogPoints, kDlgSysMenu | kDlgModeless, 0,
     kLearningControls},
};

} // namespace

const DialogTemplate* FindDialogTemplate(int nId)
{
    for (const DialogTemplate& dlg : kTemplates)
    {
        if (dlg.nId == nId)
            return &dlg;
    }
    return nullptr;
}

const DialogControl* FindDialogControl(const DialogTemplate& dlg, int nId)
{
    auto it = std::find_if(dlg.aControls.begin(), dlg.aControls.end(),
                           [nId](const DialogControl& ctl) { return ctl.nId == nId; });
    return it == dlg.aControls.end() ? nullptr : &*it;
}

std::span<const DialogTemplate> AllDialogTemplates()
{
    return kTemplates;
}
