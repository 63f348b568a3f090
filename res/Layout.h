#pragma once

#include <cstdint>
#include <span>

// Geometry of the controller picture of each model: where every hot spot, caption and overlay lies,
// which image group each hot spot uses and how its caption is drawn. All rectangles are in client
// pixels of the main window; the picture control sits at the client origin.

// (left, top, right, bottom); right and bottom are exclusive.
struct PixelRect
{
    int nLeft = 0;
    int nTop = 0;
    int nRight = 0;
    int nBottom = 0;

    constexpr int Width() const { return nRight - nLeft; }
    constexpr int Height() const { return nBottom - nTop; }
    constexpr bool Intersects(const PixelRect& rc) const
    {
        return nLeft < rc.nRight && rc.nLeft < nRight && nTop < rc.nBottom && rc.nTop < nBottom;
    }
    constexpr bool Contains(const PixelRect& rc) const
    {
        return nLeft <= rc.nLeft && nTop <= rc.nTop && rc.nRight <= nRight && rc.nBottom <= nBottom;
    }
    constexpr bool operator==(const PixelRect&) const = default;
};

// The five looks of a hot spot, in PNG order (see kPngHotSpotFirst), and the colour of the LED dot
// drawn onto the owning button in each look (ARGB).
enum class Look
{
    Plain,
    Modified,
    Selected,
    Conflict,
    ConflictPrompt,
};
inline constexpr int kLookCount = 5;
inline constexpr std::uint32_t kLookDotColours[kLookCount] = {0xFFFFFFFF, 0xFF2CCFF6, 0xFF00FF00, 0xFFFFFF00,
                                                              0xFFFF0000};

// LED dot shapes: position and size of the filled circle within the owning button's image.
struct LedDotShape
{
    int nX;
    int nY;
    int nWidth;
    int nHeight;
};
inline constexpr LedDotShape kLedDotShapes[4] = {{20, 8, 9, 9}, {24, 16, 9, 9}, {15, 6, 7, 7}, {4, 6, 7, 7}};
inline constexpr int kNoDot = -1;

// Hot spots of one image group share one set of five images of one size.
enum class ImageGroup
{
    MenuUp,          // Ardo button 18, Belvik button 25
    MenuLeft,        // Ardo button 24
    MenuRight,       // Ardo button 25
    MenuDown,        // Ardo button 29, Belvik button 42
    TransportLed,    // Ardo buttons 40, 42, 43, 45; Belvik buttons 53 to 58 (dot shape 1)
    TransportStop,   // Ardo buttons 41, 44
    ButtonLed,       // Ardo buttons with dot shape 0; the Belvik buttons not named elsewhere
    Button,          // the other Ardo buttons; Belvik buttons 43 to 46, 48, 49, 62, 63
    ApplyControl,    // Belvik button 5
    Folder,          // Belvik button 35 (dot shape 2)
    Files,           // Belvik button 36 (dot shape 3)
    StateSwitch,     // Belvik buttons 59 to 61
    Pot,             // every pot
    Jog,             // both jog wheels
    FaderVertical,   // faders 1 to 5
    FaderHorizontal, // fader 6, the cross-fader
};
inline constexpr int kImageGroupCount = 16;

struct ImageGroupInfo
{
    ImageGroup eGroup;
    int nWidth;
    int nHeight;
    const char* pszName; // for file names of debugging output
};
const ImageGroupInfo& GetImageGroupInfo(ImageGroup eGroup);
// PNG resource of one look of a group.
int HotSpotPngId(ImageGroup eGroup, Look eLook);

enum class CaptionAlign
{
    Left,
    Right,
};
inline constexpr std::uint32_t kCaptionBlack = 0xFF000000;
inline constexpr std::uint32_t kCaptionWhite = 0xFFFFFFFF;

struct HotSpotLayout
{
    PixelRect rc;        // hot-spot button; its size is the size of its image group
    PixelRect rcCaption; // caption label
    ImageGroup eGroup;
    std::uint32_t nCaptionColour; // ARGB
    CaptionAlign eCaptionAlign;
    int nDotShape; // buttons: index into kLedDotShapes or kNoDot; other kinds kNoDot
};

// A shift overlay of model 1: a widget that only shows one of two images.
struct OverlayLayout
{
    PixelRect rc;
    const char* pszShiftOff; // legend drawn on the shift-off image
    const char* pszShiftOn;  // legend drawn on the shift-on image
};
// PNG resource of overlay k (0-7 deck A, 8-15 deck B).
int OverlayPngId(int nOverlay, bool bShiftOn);

// Two buttons (1-based numbers) that share one place; the second starts hidden.
struct ButtonPair
{
    int nFirst;
    int nSecond;
};

struct ModelLayout
{
    int nModel;
    int nPictureBitmap;
    PixelRect rcPicture;                     // the picture bitmap's extent
    std::span<const HotSpotLayout> aButtons; // element i = button number i + 1
    std::span<const HotSpotLayout> aPots;
    std::span<const HotSpotLayout> aFaders;
    std::span<const HotSpotLayout> aJogs;
    std::span<const OverlayLayout> aOverlaysA; // model 1 only
    std::span<const OverlayLayout> aOverlaysB;
    std::span<const ButtonPair> aShiftPairsA; // (without shift, with shift)
    std::span<const ButtonPair> aShiftPairsB;
    std::span<const ButtonPair> aStateTwins; // (push button, state switch)
    // Pots 1 to 2 * nEncoderPairs form pairs (1, 2), (3, 4), ...; the odd ones share one place and
    // the even ones another, one pair visible at a time.
    int nEncoderPairs;
    std::span<const int> aBlackLedCaptions; // 1-based LED numbers with black captions
    std::uint32_t nLedCaptionColour;        // every other LED caption
};

// The layout of model 0 or 1. Any other value is a programming error.
const ModelLayout& GetModelLayout(int nModel);

// Caption of LED number nLed (1-based, row order): it lies on the caption place of the push button
// that owns the lamp (the editor's m_aLedButtons entry); button captions are hidden while LED
// captions show.
PixelRect LedCaptionRect(const ModelLayout& layout, int nOwningButton);
std::uint32_t LedCaptionColour(const ModelLayout& layout, int nLed);

// The three view tabs on the top edge (Buttons, LEDs, Blinking LEDs), the same for both models.
inline constexpr PixelRect kViewTabRects[3] = {{150, 0, 220, 14}, {320, 0, 380, 14}, {468, 0, 568, 14}};
enum class TabLook
{
    Normal,
    Selected,
    Hover,
};
inline constexpr int kTabLookCount = 3;
int ViewTabPngId(int nTab, TabLook eLook); // nTab 0 to 2
