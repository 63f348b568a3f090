#include "Layout.h"

#include "ResourceIds.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>

namespace
{

constexpr ImageGroupInfo kImageGroups[kImageGroupCount] = {
    {ImageGroup::MenuUp, 28, 22, "menu_up"},
    {ImageGroup::MenuLeft, 28, 22, "menu_left"},
    {ImageGroup::MenuRight, 28, 22, "menu_right"},
    {ImageGroup::MenuDown, 28, 22, "menu_down"},
    {ImageGroup::TransportLed, 40, 30, "transport_led"},
    {ImageGroup::TransportStop, 40, 30, "transport_stop"},
    {ImageGroup::ButtonLed, 37, 23, "button_led"},
    {ImageGroup::Button, 37, 23, "button"},
    {ImageGroup::ApplyControl, 36, 18, "apply_control"},
    {ImageGroup::Folder, 28, 22, "folder"},
    {ImageGroup::Files, 28, 22, "files"},
    {ImageGroup::StateSwitch, 30, 18, "state_switch"},
    {ImageGroup::Pot, 36, 36, "pot"},
    {ImageGroup::Jog, 151, 150, "jog"},
    {ImageGroup::FaderVertical, 60, 98, "fader_vertical"},
    {ImageGroup::FaderHorizontal, 102, 60, "fader_horizontal"},
};

constexpr int kCaptionHeight = 10;
constexpr int kPictureWidth = 716;
constexpr int kPictureHeight = 472;

// Where a hot spot's caption goes relative to the hot spot.
enum class CaptionPlace
{
    Above,      // the usual place, on the hot spot's width
    Below,      // shift members of the keypads, under the pad they share
    BelowTight, // the state twins, in the 9-pixel gap under the shift buttons
};

struct Placement
{
    int nLeft;
    int nTop;
    ImageGroup eGroup;
    CaptionPlace ePlace = CaptionPlace::Above;
};

constexpr bool Contains(std::span<const int> a, int n)
{
    return std::find(a.begin(), a.end(), n) != a.end();
}

constexpr HotSpotLayout Place(const Placement& p, std::uint32_t nColour, CaptionAlign eAlign, int nDot)
{
    const ImageGroupInfo& info = kImageGroups[static_cast<int>(p.eGroup)];
    const PixelRect rc{p.nLeft, p.nTop, p.nLeft + info.nWidth, p.nTop + info.nHeight};
    PixelRect rcCaption{rc.nLeft, rc.nTop - kCaptionHeight, rc.nRight, rc.nTop};
    if (p.ePlace == CaptionPlace::Below)
        rcCaption = {rc.nLeft, rc.nBottom, rc.nRight, rc.nBottom + kCaptionHeight};
    else if (p.ePlace == CaptionPlace::BelowTight)
        rcCaption = {rc.nLeft, rc.nBottom, rc.nRight, rc.nBottom + kCaptionHeight - 1};
    return {rc, rcCaption, p.eGroup, nColour, eAlign, nDot};
}

// Builds a hot-spot table from placements: element i is control number i + 1. Numbers listed in
// aOtherColour get nOtherColour, numbers in aRight are right-aligned, and aDots gives the dot shape
// of every element (kNoDot for non-buttons).
template <std::size_t N>
constexpr std::array<HotSpotLayout, N> Build(const std::array<Placement, N>& a, std::uint32_t nColour,
                                             std::span<const int> aOtherColour, std::uint32_t nOtherColour,
                                             std::span<const int> aRight, const std::array<int, N>& aDots)
{
    std::array<HotSpotLayout, N> aOut{};
    for (std::size_t i = 0; i < N; ++i)
    {
        const int n = static_cast<int>(i) + 1;
        aOut[i] = Place(a[i], Contains(aOtherColour, n) ? nOtherColour : nColour,
                        Contains(aRight, n) ? CaptionAlign::Right : CaptionAlign::Left, aDots[i]);
    }
    return aOut;
}

template <std::size_t N> constexpr std::array<int, N> NoDots()
{
    std::array<int, N> a{};
    a.fill(kNoDot);
    return a;
}

// Dot shapes from lists of button numbers; numbers in none of the lists get nRest.
template <std::size_t N>
constexpr std::array<int, N> Dots(std::span<const int> aShape0, std::span<const int> aShape1,
                                  std::span<const int> aShape2, std::span<const int> aShape3, int nRest)
{
    std::array<int, N> a{};
    for (std::size_t i = 0; i < N; ++i)
    {
        const int n = static_cast<int>(i) + 1;
        a[i] = Contains(aShape0, n)   ? 0
               : Contains(aShape1, n) ? 1
               : Contains(aShape2, n) ? 2
               : Contains(aShape3, n) ? 3
                                      : nRest;
    }
    return a;
}

constexpr std::array<int, 0> kNone{};

using G = ImageGroup;
constexpr CaptionPlace kBelow = CaptionPlace::Below;
constexpr CaptionPlace kBelowTight = CaptionPlace::BelowTight;

// ---- Ardo (model 0) ------------------------------------------------------------------------------

constexpr std::array<Placement, 45> kArdoButtonPlaces = {{
    {133, 53, G::ButtonLed},      // 1 Out Audio Src DA
    {225, 53, G::Button},         // 2 Kill Treble DA
    {454, 53, G::Button},         // 3 Kill Treble DB
    {546, 53, G::ButtonLed},      // 4 Out Audio Src DB
    {16, 100, G::ButtonLed},      // 5 Pitch Reset DA
    {62, 100, G::ButtonLed},      // 6 Beat Lock DA
    {118, 100, G::Button},        // 7 Keypad 1
    {166, 100, G::Button},        // 8 Keypad 4
    {225, 110, G::Button},        // 9 Kill Medium DA
    {340, 143, G::ButtonLed},     // 10 Tune Scratch
    {454, 110, G::Button},        // 11 Kill Medium DB
    {514, 100, G::Button},        // 12 Keypad 7
    {562, 100, G::Button},        // 13 Keypad 10
    {664, 100, G::ButtonLed},     // 14 Pitch Reset DB
    {618, 100, G::ButtonLed},     // 15 Beat Lock DB
    {118, 143, G::Button},        // 16 Keypad 2
    {166, 143, G::Button},        // 17 Keypad 5
    {344, 176, G::MenuUp},        // 18 Menu Up
    {514, 143, G::Button},        // 19 Keypad 8
    {562, 143, G::Button},        // 20 Keypad 11
    {118, 186, G::Button},        // 21 Keypad 3
    {166, 186, G::Button},        // 22 Keypad 6
    {225, 168, G::Button},        // 23 Kill Bass DA
    {314, 201, G::MenuLeft},      // 24 Menu Left
    {375, 201, G::MenuRight},     // 25 Menu Right
    {454, 168, G::Button},        // 26 Kill Bass DB
    {514, 186, G::Button},        // 27 Keypad 9
    {562, 186, G::Button},        // 28 Keypad 12
    {344, 226, G::MenuDown},      // 29 Menu Down
    {118, 229, G::Button},        // 30 Prev Track DA
    {166, 229, G::Button},        // 31 Next Track DA
    {514, 229, G::Button},        // 32 Prev Track DB
    {562, 229, G::Button},        // 33 Next Track DB
    {225, 229, G::ButtonLed},     // 34 Cue Select DA
    {274, 229, G::Button},        // 35 Load On Deck DA
    {406, 229, G::Button},        // 36 Load On Deck DB
    {454, 229, G::ButtonLed},     // 37 Cue Select DB
    {16, 262, G::ButtonLed},      // 38 Sync DA
    {664, 262, G::ButtonLed},     // 39 Sync DB
    {78, 428, G::TransportLed},   // 40 Cue DA
    {123, 428, G::TransportStop}, // 41 Stop DA
    {168, 428, G::TransportLed},  // 42 Play / Pause DA
    {509, 428, G::TransportLed},  // 43 Cue DB
    {554, 428, G::TransportStop}, // 44 Stop DB
    {599, 428, G::TransportLed},  // 45 Play / Pause DB
}};

constexpr std::array<Placement, 10> kArdoPotPlaces = {{
    {180, 47, G::Pot},  // 1 Gain DA
    {274, 47, G::Pot},  // 2 Treble DA
    {340, 47, G::Pot},  // 3 Balance
    {407, 47, G::Pot},  // 4 Treble DB
    {501, 47, G::Pot},  // 5 Gain DB
    {340, 97, G::Pot},  // 6 Monitor
    {274, 104, G::Pot}, // 7 Medium DA
    {407, 104, G::Pot}, // 8 Medium DB
    {274, 161, G::Pot}, // 9 Bass DA
    {407, 161, G::Pot}, // 10 Bass DB
}};

constexpr int kArdoDotShape0[] = {1, 4, 5, 6, 10, 14, 15, 34, 37, 38, 39};
constexpr int kArdoDotShape1[] = {40, 42, 43, 45};

constexpr auto kArdoButtons = Build(kArdoButtonPlaces, kCaptionBlack, kNone, kCaptionBlack, kNone,
                                    Dots<45>(kArdoDotShape0, kArdoDotShape1, kNone, kNone, kNoDot));
constexpr auto kArdoPots = Build(kArdoPotPlaces, kCaptionBlack, kNone, kCaptionBlack, kNone, NoDots<10>());

// ---- Belvik (model 1) ----------------------------------------------------------------------------

constexpr std::array<Placement, 63> kBelvikButtonPlaces = {{
    {134, 58, G::ButtonLed},           // 1 Shift DA
    {225, 53, G::ButtonLed},           // 2 Kill Treble DA
    {454, 53, G::ButtonLed},           // 3 Kill Treble DB
    {545, 58, G::ButtonLed},           // 4 Shift DB
    {16, 118, G::ApplyControl},        // 5 Apply Control On
    {16, 262, G::ButtonLed},           // 6 Pitch Bend - DA
    {16, 300, G::ButtonLed},           // 7 Pitch Bend + DA
    {118, 100, G::ButtonLed},          // 8 Keypad 1
    {118, 100, G::ButtonLed, kBelow},  // 9 Keypad 7 (shift of 8)
    {166, 100, G::ButtonLed},          // 10 Keypad 4
    {166, 100, G::ButtonLed, kBelow},  // 11 Keypad 10 (shift of 10)
    {225, 110, G::ButtonLed},          // 12 Kill Medium DA
    {340, 143, G::ButtonLed},          // 13 Tune Scratch
    {454, 110, G::ButtonLed},          // 14 Kill Medium DB
    {514, 100, G::ButtonLed},          // 15 Keypad 13
    {514, 100, G::ButtonLed, kBelow},  // 16 Keypad 19 (shift of 15)
    {562, 100, G::ButtonLed},          // 17 Keypad 16
    {562, 100, G::ButtonLed, kBelow},  // 18 Keypad 22 (shift of 17)
    {664, 262, G::ButtonLed},          // 19 Pitch Bend - DB
    {664, 300, G::ButtonLed},          // 20 Pitch Bend + DB
    {118, 143, G::ButtonLed},          // 21 Keypad 2
    {118, 143, G::ButtonLed, kBelow},  // 22 Keypad 8 (shift of 21)
    {166, 143, G::ButtonLed},          // 23 Keypad 5
    {166, 143, G::ButtonLed, kBelow},  // 24 Keypad 11 (shift of 23)
    {344, 176, G::MenuUp},             // 25 Menu Up
    {514, 143, G::ButtonLed},          // 26 Keypad 14
    {514, 143, G::ButtonLed, kBelow},  // 27 Keypad 20 (shift of 26)
    {562, 143, G::ButtonLed},          // 28 Keypad 17
    {562, 143, G::ButtonLed, kBelow},  // 29 Keypad 23 (shift of 28)
    {118, 186, G::ButtonLed},          // 30 Keypad 3
    {118, 186, G::ButtonLed, kBelow},  // 31 Keypad 9 (shift of 30)
    {166, 186, G::ButtonLed},          // 32 Keypad 6
    {166, 186, G::ButtonLed, kBelow},  // 33 Keypad 12 (shift of 32)
    {225, 168, G::ButtonLed},          // 34 Kill Bass DA
    {314, 201, G::Folder},             // 35 Folder
    {375, 201, G::Files},              // 36 Files
    {454, 168, G::ButtonLed},          // 37 Kill Bass DB
    {514, 186, G::ButtonLed},          // 38 Keypad 15
    {514, 186, G::ButtonLed, kBelow},  // 39 Keypad 21 (shift of 38)
    {562, 186, G::ButtonLed},          // 40 Keypad 18
    {562, 186, G::ButtonLed, kBelow},  // 41 Keypad 24 (shift of 40)
    {344, 226, G::MenuDown},           // 42 Menu Down
    {118, 229, G::Button},             // 43 Prev Track DA
    {166, 229, G::Button},             // 44 Next Track DA
    {514, 229, G::Button},             // 45 Prev Track DB
    {562, 229, G::Button},             // 46 Next Track DB
    {225, 229, G::ButtonLed},          // 47 Cue Select DA
    {274, 229, G::Button},             // 48 Load On DA
    {406, 229, G::Button},             // 49 Load On DB
    {454, 229, G::ButtonLed},          // 50 Cue Select DB
    {16, 338, G::ButtonLed},           // 51 Sync DA
    {664, 338, G::ButtonLed},          // 52 Sync DB
    {78, 428, G::TransportLed},        // 53 Cue DA
    {123, 428, G::TransportLed},       // 54 Stop DA
    {168, 428, G::TransportLed},       // 55 Play / Pause DA
    {509, 428, G::TransportLed},       // 56 Cue DB
    {554, 428, G::TransportLed},       // 57 Stop DB
    {599, 428, G::TransportLed},       // 58 Play / Pause DB
    {14, 88, G::StateSwitch},          // 59 State DA (S01)
    {48, 88, G::StateSwitch},          // 60 State DB (S02)
    {82, 88, G::StateSwitch},          // 61 State Select (S03)
    {134, 58, G::Button, kBelowTight}, // 62 State Shift DA (S04), twin of 1
    {545, 58, G::Button, kBelowTight}, // 63 State Shift DB (S05), twin of 4
}};

// The monitor pair (12, 13) sits on a dark inset that ends on the knobs' lower edge; the pair is
// 3 pixels higher than the Ardo's monitor knob so that the inset stays clear of the black caption of
// button 13 below it.
constexpr std::array<Placement, 17> kBelvikPotPlaces = {{
    {18, 36, G::Pot},   // 1 DA Encoder 1
    {66, 36, G::Pot},   // 2 DA Encoder 2
    {18, 36, G::Pot},   // 3 DB Encoder 1
    {66, 36, G::Pot},   // 4 DB Encoder 2
    {18, 36, G::Pot},   // 5 Select Encoder 1
    {66, 36, G::Pot},   // 6 Select Encoder 2
    {180, 47, G::Pot},  // 7 Gain DA
    {274, 47, G::Pot},  // 8 Treble DA
    {340, 47, G::Pot},  // 9 Balance
    {407, 47, G::Pot},  // 10 Treble DB
    {501, 47, G::Pot},  // 11 Gain DB
    {314, 94, G::Pot},  // 12 Monitor
    {366, 94, G::Pot},  // 13 Monitor Volume
    {274, 104, G::Pot}, // 14 Medium DA
    {407, 104, G::Pot}, // 15 Medium DB
    {274, 161, G::Pot}, // 16 Bass DA
    {407, 161, G::Pot}, // 17 Bass DB
}};

// Captions on the light mixer plate are black, all others white.
constexpr int kBelvikBlackButtons[] = {2, 3, 12, 13, 14, 25, 34, 35, 36, 37, 42, 47, 48, 49, 50, 62, 63};
constexpr int kBelvikRightAligned[] = {9, 16, 22, 27, 31, 39};
constexpr int kBelvikBlackPots[] = {8, 9, 10, 14, 15, 16, 17};
constexpr int kBelvikBlackFaders[] = {3, 4, 5, 6};
constexpr int kBelvikBlackLeds[] = {1,  2,  3,  12, 13, 14, 15, 16, 17, 18, 19,
                                    50, 51, 52, 61, 62, 63, 64, 65, 66, 67, 68};
constexpr int kBelvikDotShape1[] = {53, 54, 55, 56, 57, 58};
constexpr int kBelvikDotShape2[] = {35};
constexpr int kBelvikDotShape3[] = {36};
constexpr int kBelvikNoDot[] = {5, 25, 42, 43, 44, 45, 46, 48, 49};

constexpr std::array<int, 63> BelvikDots()
{
    std::array<int, 63> a = Dots<63>(kNone, kBelvikDotShape1, kBelvikDotShape2, kBelvikDotShape3, 0);
    for (int n : kBelvikNoDot)
        a[n - 1] = kNoDot;
    return a;
}

constexpr auto kBelvikButtons = Build(kBelvikButtonPlaces, kCaptionWhite, kBelvikBlackButtons, kCaptionBlack,
                                      kBelvikRightAligned, BelvikDots());
constexpr auto kBelvikPots =
    Build(kBelvikPotPlaces, kCaptionWhite, kBelvikBlackPots, kCaptionBlack, kNone, NoDots<17>());

// ---- Shared by both models -----------------------------------------------------------------------

constexpr std::array<Placement, 6> kArdoFaderPlaces = {{
    {28, 148, G::FaderVertical},
    {633, 148, G::FaderVertical},
    {245, 293, G::FaderVertical},
    {332, 293, G::FaderVertical},
    {418, 293, G::FaderVertical},
    {317, 404, G::FaderHorizontal},
}};
constexpr std::array<Placement, 6> kBelvikFaderPlaces = {{
    {22, 148, G::FaderVertical},
    {638, 148, G::FaderVertical},
    {245, 293, G::FaderVertical},
    {332, 293, G::FaderVertical},
    {418, 293, G::FaderVertical},
    {317, 404, G::FaderHorizontal},
}};
constexpr auto kArdoFaders = Build(kArdoFaderPlaces, kCaptionBlack, kNone, kCaptionBlack, kNone, NoDots<6>());
constexpr auto kBelvikFaders =
    Build(kBelvikFaderPlaces, kCaptionWhite, kBelvikBlackFaders, kCaptionBlack, kNone, NoDots<6>());

constexpr HotSpotLayout Jog(PixelRect rc, PixelRect rcLabel, std::uint32_t nColour)
{
    return {rc, rcLabel, ImageGroup::Jog, nColour, CaptionAlign::Left, kNoDot};
}
constexpr HotSpotLayout kArdoJogs[2] = {
    Jog({67, 268, 218, 418}, {138, 258, 182, 273}, kCaptionBlack),
    Jog({499, 268, 650, 418}, {561, 258, 605, 273}, kCaptionBlack),
};
constexpr HotSpotLayout kBelvikJogs[2] = {
    Jog({67, 268, 218, 418}, {138, 258, 182, 273}, kCaptionWhite),
    Jog({499, 268, 650, 418}, {561, 258, 605, 273}, kCaptionWhite),
};

// Shift overlays: a keypad legend beside each of the six pads, the shift lamp beside the shift
// button, and the bank plate left of the track buttons. Deck B mirrors deck A.
constexpr OverlayLayout kOverlaysA[8] = {
    {{101, 106, 116, 119}, "1", "7"},       {{206, 106, 221, 119}, "4", "10"},
    {{101, 149, 116, 162}, "2", "8"},       {{206, 149, 221, 162}, "5", "11"},
    {{101, 192, 116, 205}, "3", "9"},       {{206, 192, 221, 205}, "6", "12"},
    {{104, 62, 130, 76}, "SHIFT", "SHIFT"}, {{84, 233, 116, 247}, "1-6", "7-12"},
};
constexpr OverlayLayout kOverlaysB[8] = {
    {{496, 106, 511, 119}, "13", "19"},     {{601, 106, 616, 119}, "16", "22"},
    {{496, 149, 511, 162}, "14", "20"},     {{601, 149, 616, 162}, "17", "23"},
    {{496, 192, 511, 205}, "15", "21"},     {{601, 192, 616, 205}, "18", "24"},
    {{587, 62, 613, 76}, "SHIFT", "SHIFT"}, {{601, 233, 633, 247}, "13-18", "19-24"},
};

constexpr ButtonPair kShiftPairsA[] = {{8, 9}, {10, 11}, {21, 22}, {23, 24}, {30, 31}, {32, 33}};
constexpr ButtonPair kShiftPairsB[] = {{15, 16}, {17, 18}, {26, 27}, {28, 29}, {38, 39}, {40, 41}};
constexpr ButtonPair kStateTwins[] = {{1, 62}, {4, 63}};

constexpr PixelRect kPicture{0, 0, kPictureWidth, kPictureHeight};

const ModelLayout kLayouts[2] = {
    {0,
     kIdbArdoPicture,
     kPicture,
     kArdoButtons,
     kArdoPots,
     kArdoFaders,
     kArdoJogs,
     {},
     {},
     {},
     {},
     {},
     0,
     {},
     kCaptionBlack},
    {1, kIdbBelvikPicture, kPicture, kBelvikButtons, kBelvikPots, kBelvikFaders, kBelvikJogs, kOverlaysA,
     kOverlaysB, kShiftPairsA, kShiftPairsB, kStateTwins, 3, kBelvikBlackLeds, kCaptionWhite},
};

} // namespace

const ImageGroupInfo& GetImageGroupInfo(ImageGroup eGroup)
{
    return kImageGroups[static_cast<int>(eGroup)];
}

int HotSpotPngId(ImageGroup eGroup, Look eLook)
{
    return kPngHotSpotFirst + 10 * static_cast<int>(eGroup) + static_cast<int>(eLook);
}

int OverlayPngId(int nOverlay, bool bShiftOn)
{
    return kPngOverlayFirst + 2 * nOverlay + (bShiftOn ? 1 : 0);
}

int ViewTabPngId(int nTab, TabLook eLook)
{
    return kPngViewTabFirst + 10 * nTab + static_cast<int>(eLook);
}

const ModelLayout& GetModelLayout(int nModel)
{
    assert(nModel == 0 || nModel == 1);
    return kLayouts[nModel == 1 ? 1 : 0];
}

PixelRect LedCaptionRect(const ModelLayout& layout, int nOwningButton)
{
    assert(nOwningButton >= 1 && nOwningButton <= static_cast<int>(layout.aButtons.size()));
    return layout.aButtons[static_cast<std::size_t>(nOwningButton - 1)].rcCaption;
}

std::uint32_t LedCaptionColour(const ModelLayout& layout, int nLed)
{
    return Contains(layout.aBlackLedCaptions, nLed) ? kCaptionBlack : layout.nLedCaptionColour;
}
