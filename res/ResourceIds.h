#pragma once

// Resource numbers of the program: dialog templates, control IDs, menu commands, strings, bitmaps,
// PNG images and the icon. Resource kinds have separate number spaces (string 151 and bitmap 151
// are different resources). The Qt resource paths are ":/png/N", ":/bmp/N" and ":/icon/N".

// Dialog templates.
inline constexpr int kIddAbout = 100;
inline constexpr int kIddMain = 102;
inline constexpr int kIddDetect = 291;
inline constexpr int kIddLearn = 301;
inline constexpr int kIddLearning = 302;

// Menu and icon.
inline constexpr int kIdrMainMenu = 128;
inline constexpr int kIdiMain = 128;

// Standard dialog buttons.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

// Main window (template 102): pictures.
inline constexpr int kIdcPicture = 1001;         // controller picture, hidden until the first build
inline constexpr int kIdcStartPicture = 1191;    // fills the picture's place before the first build
inline constexpr int kIdcPanelJogPicture = 1045; // panel background for jog wheels (two more rows)
inline constexpr int kIdcPanelPicture = 1162;    // panel background for every other kind

// Main window: panel captions (left column).
inline constexpr int kIdcCaptionReference = 1015;
inline constexpr int kIdcCaptionName = 1016;
inline constexpr int kIdcCaptionType = 1017;
inline constexpr int kIdcCaptionDirection = 1018;
inline constexpr int kIdcCaptionMidi = 1019;
inline constexpr int kIdcCaptionFirstValue = 1021;
inline constexpr int kIdcCaptionSecondValue = 1022;
inline constexpr int kIdcCaptionCwSlow = 1023;
inline constexpr int kIdcCaptionCwFast = 1025;
inline constexpr int kIdcHeaderFactory = 1043;
inline constexpr int kIdcHeaderUser = 1044;

// Main window: Factory Settings column.
inline constexpr int kIdcControlSelector = 1034;
inline constexpr int kIdcFactoryName = 1024;
inline constexpr int kIdcFactoryType = 1026;
inline constexpr int kIdcFactoryDirection = 1027;
inline constexpr int kIdcFactoryMidi = 1028;
inline constexpr int kIdcFactoryFirstValue = 1029;
inline constexpr int kIdcFactorySecondValue = 1030;
inline constexpr int kIdcFactoryCwSlow = 1031;
inline constexpr int kIdcFactoryCwFast = 1032;

// Main window: Your Settings column.
inline constexpr int kIdcReferenceText = 1033;
inline constexpr int kIdcUserName = 1048;
inline constexpr int kIdcUserType = 1036;
inline constexpr int kIdcUserDirection = 1037;
inline constexpr int kIdcUserMidi = 1049; // also the reference rectangle of the editor's widgets
inline constexpr int kIdcUserMsgType = 1196;
inline constexpr int kIdcUserData1 = 1197;
inline constexpr int kIdcUserFirstValue = 1050;
inline constexpr int kIdcUserSecondValue = 1051;
inline constexpr int kIdcUserCwSlow = 1052;
inline constexpr int kIdcUserCwFast = 1005;

// Main window: panel buttons.
inline constexpr int kIdcApply = 1174;
inline constexpr int kIdcCancelEdit = 1175;
inline constexpr int kIdcHexView = 1192;
inline constexpr int kIdcDecView = 1193;
inline constexpr int kIdcResetAll = 1457;

// Widgets the editor creates at run time (no template entry).
inline constexpr int kIdcButtonHotSpotFirst = 1300; // + i, 63 reserved
inline constexpr int kIdcPotHotSpotFirst = 1400;    // + i, 17 reserved
inline constexpr int kIdcFaderHotSpotFirst = 1430;  // + i, 6
inline constexpr int kIdcJogHotSpotFirst = 1450;    // + i, 2
inline constexpr int kIdcViewTabButtons = 1452;
inline constexpr int kIdcViewTabLeds = 1453;
inline constexpr int kIdcViewTabBlinkingLeds = 1454;
inline constexpr int kIdcButtonCaptionFirst = 3000;
inline constexpr int kIdcLedCaptionFirst = 3100;
inline constexpr int kIdcPotCaptionFirst = 3200;
inline constexpr int kIdcFaderCaptionFirst = 3300;
inline constexpr int kIdcJogCaptionFirst = 3400;

// About box (template 100).
inline constexpr int kIdcAboutIcon = 1099; // picture of the program icon
inline constexpr int kIdcAboutLine2 = 1455;
inline constexpr int kIdcAboutVersion = 1456;

// Device selection (template 291).
inline constexpr int kIdcDetectPicture = 1001;
inline constexpr int kIdcDeviceList = 1179;
inline constexpr int kIdcDetectLabel = 1180;

// Learning dialogs (templates 301 and 302).
inline constexpr int kIdcLearnPortList = 1181;
inline constexpr int kIdcLearnLabel = 1182; // 301: port prompt; 302: "Message received"
inline constexpr int kIdcLearnPicture = 1183;
inline constexpr int kIdcLearnStatus = 1189;
inline constexpr int kIdcLearningMidi = 1184;
inline constexpr int kIdcLearningValue = 1185;
inline constexpr int kIdcLearningPicture = 1186;
inline constexpr int kIdcLearningMidiLabel = 1187;
inline constexpr int kIdcLearningValueLabel = 1188;
inline constexpr int kIdcLearningHint = 1198;

// Menu commands (menu 128).
inline constexpr int kCmdFileNew = 57600;
inline constexpr int kCmdFileLoad = 32772;
inline constexpr int kCmdFileReset = 32778;
inline constexpr int kCmdFileSave = 57603;
inline constexpr int kCmdFileSaveAs = 32785;
inline constexpr int kCmdFilePrint = 57607;
inline constexpr int kCmdFileCheatSheet = 32790;
inline constexpr int kCmdEditUndo = 57643;
inline constexpr int kCmdEditRedo = 57644;
inline constexpr int kCmdViewAssignments = 32791;
inline constexpr int kCmdOptionsLearn = 32776;
inline constexpr int kCmdHelpAbout = 32782;
inline constexpr int kCmdHelpManual = 32783;

// Strings: property panel captions.
inline constexpr int kIdsYourSettings = 102;
inline constexpr int kIdsFactorySettings = 103;
inline constexpr int kIdsFullCounterClockwise = 149;
inline constexpr int kIdsCounterClockwiseSlow = 150;
inline constexpr int kIdsCounterClockwiseFast = 151;
inline constexpr int kIdsClockwiseSlow = 152;
inline constexpr int kIdsClockwiseFast = 153;
inline constexpr int kIdsReference = 154;
inline constexpr int kIdsName = 155;
inline constexpr int kIdsType = 156;
inline constexpr int kIdsDirection = 157;
inline constexpr int kIdsMidi = 158;
inline constexpr int kIdsReleased = 159;
inline constexpr int kIdsPressed = 160;
inline constexpr int kIdsOn = 161;
inline constexpr int kIdsOff = 162;
inline constexpr int kIdsFullDownLeft = 163;
inline constexpr int kIdsFullUpRight = 164;
inline constexpr int kIdsControl = 165;
inline constexpr int kIdsFullClockwise = 166;

// Strings: other fixed texts of the windows.
inline constexpr int kIdsResetAllTip = 170;
inline constexpr int kIdsAboutVersion = 171;
inline constexpr int kIdsAboutLine2 = 172;
inline constexpr int kIdsSelectDevice = 173;
inline constexpr int kIdsLearnPrompt = 174;
inline constexpr int kIdsStartLearning = 175;
inline constexpr int kIdsStopLearning = 176;
inline constexpr int kIdsStartLearningMode = 177;
inline constexpr int kIdsMessageReceived = 178;
inline constexpr int kIdsLearningHint = 179;
inline constexpr int kIdsViewButtons = 180;
inline constexpr int kIdsViewLeds = 181;
inline constexpr int kIdsViewBlinkingLeds = 182;

// Strings: hot-spot captions. Button element i (0-based) has caption string
// kIdsButtonCaptionFirst + i ("B01".."B58", then "S01".."S05"); the same for pots ("P01".."P17"),
// faders ("F01".."F06") and jogs ("J01", "J02").
inline constexpr int kIdsButtonCaptionFirst = 4000;
inline constexpr int kIdsPotCaptionFirst = 4100;
inline constexpr int kIdsFaderCaptionFirst = 4200;
inline constexpr int kIdsJogCaptionFirst = 4300;

// Bitmaps.
inline constexpr int kIdbArdoPicture = 131;
inline constexpr int kIdbBelvikPicture = 337;
inline constexpr int kIdbStartPicture = 307;
inline constexpr int kIdbPanel = 151;      // panel background with the two jog rows; fits both 1045 and 1162
inline constexpr int kIdbPanelShort = 152; // the same without the two jog rows, cut at the bottom of 1162
inline constexpr int kIdbDialog = 300;     // background picture of the dialogs 291, 301 and 302
// Skin bitmaps, in SetSkin order (normal, pressed, hover, disabled).
inline constexpr int kIdbApplyNormal = 296, kIdbApplyPressed = 292, kIdbApplyHover = 298,
                     kIdbApplyDisabled = 294;
inline constexpr int kIdbCancelNormal = 295, kIdbCancelPressed = 299, kIdbCancelHover = 297,
                     kIdbCancelDisabled = 293;
inline constexpr int kIdbResetAllNormal = 523, kIdbResetAllPressed = 525, kIdbResetAllHover = 524,
                     kIdbResetAllDisabled = 522;
inline constexpr int kIdbLearnOkNormal = 304, kIdbLearnOkPressed = 306, kIdbLearnOkHover = 305,
                     kIdbLearnOkDisabled = 303;
// View buttons: the active and the inactive face of each.
inline constexpr int kIdbHexViewActive = 323;
inline constexpr int kIdbHexViewInactive = 324;
inline constexpr int kIdbDecViewInactive = 325;
inline constexpr int kIdbDecViewActive = 326;

// PNG images of the hot spots: group g (see Layout.h), look l (0 plain, 1 modified, 2 selected,
// 3 conflict, 4 conflict question) is PNG kPngHotSpotFirst + 10 * g + l.
inline constexpr int kPngHotSpotFirst = 600;
// View tabs: tab t (0 Buttons, 1 LEDs, 2 Blinking LEDs), look l (0 normal, 1 selected, 2 hover) is
// PNG kPngViewTabFirst + 10 * t + l.
inline constexpr int kPngViewTabFirst = 800;
// Shift overlays of model 1: overlay k (0-7 deck A, 8-15 deck B) is PNG kPngOverlayFirst + 2 * k
// with shift off and kPngOverlayFirst + 2 * k + 1 with shift on.
inline constexpr int kPngOverlayFirst = 900;
