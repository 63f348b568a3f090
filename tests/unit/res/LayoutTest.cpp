#include "res/Layout.h"
#include "model/ModelTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

struct TellingCase
{
    int nModel;
    ControlKind kind;
    int nNumber; // 1-based
    PixelRect rc;
};

const HotSpotLayout& HotSpot(const ModelLayout& layout, ControlKind kind, int nNumber)
{
    std::span<const HotSpotLayout> a = kind == ControlKind::Button  ? layout.aButtons
                                       : kind == ControlKind::Pot   ? layout.aPots
                                       : kind == ControlKind::Fader ? layout.aFaders
                                                                    : layout.aJogs;
    return a[static_cast<std::size_t>(nNumber - 1)];
}

TEST(Layout, TellingRectanglesAreExact)
{
    const TellingCase aCases[] = {
        {0, ControlKind::Jog, 1, {67, 268, 218, 418}},    {0, ControlKind::Jog, 2, {499, 268, 650, 418}},
        {1, ControlKind::Jog, 1, {67, 268, 218, 418}},    {1, ControlKind::Jog, 2, {499, 268, 650, 418}},
        {0, ControlKind::Fader, 1, {28, 148, 88, 246}},   {0, ControlKind::Fader, 2, {633, 148, 693, 246}},
        {1, ControlKind::Fader, 1, {22, 148, 82, 246}},   {1, ControlKind::Fader, 2, {638, 148, 698, 246}},
        {0, ControlKind::Fader, 3, {245, 293, 305, 391}}, {0, ControlKind::Fader, 4, {332, 293, 392, 391}},
        {0, ControlKind::Fader, 5, {418, 293, 478, 391}}, {0, ControlKind::Fader, 6, {317, 404, 419, 464}},
        {1, ControlKind::Fader, 3, {245, 293, 305, 391}}, {1, ControlKind::Fader, 4, {332, 293, 392, 391}},
        {1, ControlKind::Fader, 5, {418, 293, 478, 391}}, {1, ControlKind::Fader, 6, {317, 404, 419, 464}},
        {0, ControlKind::Button, 1, {133, 53, 170, 76}},  {0, ControlKind::Button, 2, {225, 53, 262, 76}},
        {0, ControlKind::Button, 3, {454, 53, 491, 76}},  {0, ControlKind::Button, 4, {546, 53, 583, 76}},
        {1, ControlKind::Button, 1, {134, 58, 171, 81}},  {1, ControlKind::Button, 2, {225, 53, 262, 76}},
        {1, ControlKind::Button, 3, {454, 53, 491, 76}},  {1, ControlKind::Button, 4, {545, 58, 582, 81}},
    };
    for (const TellingCase& c : aCases)
        EXPECT_EQ(HotSpot(GetModelLayout(c.nModel), c.kind, c.nNumber).rc, c.rc)
            << "model " << c.nModel << " " << KindText(c.kind) << " " << c.nNumber;

    for (int nModel : {0, 1})
    {
        const ModelLayout& layout = GetModelLayout(nModel);
        EXPECT_EQ(layout.aJogs[0].rcCaption, (PixelRect{138, 258, 182, 273}));
        EXPECT_EQ(layout.aJogs[1].rcCaption, (PixelRect{561, 258, 605, 273}));
    }
    EXPECT_EQ(kViewTabRects[0], (PixelRect{150, 0, 220, 14}));
    EXPECT_EQ(kViewTabRects[1], (PixelRect{320, 0, 380, 14}));
    EXPECT_EQ(kViewTabRects[2], (PixelRect{468, 0, 568, 14}));
}

TEST(Layout, CountsMatchTheModelTables)
{
    for (int nModel : {0, 1})
    {
        const ModelLayout& layout = GetModelLayout(nModel);
        const ModelTable& table = GetModelTable(nModel);
        EXPECT_EQ(static_cast<int>(layout.aButtons.size()), table.nButtonCount);
        EXPECT_EQ(static_cast<int>(layout.aPots.size()), table.nPotCount);
        EXPECT_EQ(static_cast<int>(layout.aFaders.size()), table.nFaderCount);
        EXPECT_EQ(static_cast<int>(layout.aJogs.size()), table.nJogCount);
    }
    EXPECT_EQ(GetModelLayout(1).aOverlaysA.size(), 8u);
    EXPECT_EQ(GetModelLayout(1).aOverlaysB.size(), 8u);
    EXPECT_TRUE(GetModelLayout(0).aOverlaysA.empty());
}

// Every rectangle of a model that the editor places, with what may share its place.
struct Placed
{
    std::string strName;
    PixelRect rc;
    int nPlace; // members with the same nPlace (>= 0) share one place by design
};

// Place key of a button: the first member of its shift pair or state twin.
int ButtonPlace(const ModelLayout& layout, int nButton)
{
    for (auto pairs : {layout.aShiftPairsA, layout.aShiftPairsB, layout.aStateTwins})
    {
        for (const ButtonPair& pair : pairs)
        {
            if (pair.nFirst == nButton || pair.nSecond == nButton)
                return pair.nFirst;
        }
    }
    return -1;
}

std::vector<Placed> HotSpots(const ModelLayout& layout)
{
    std::vector<Placed> a;
    for (std::size_t i = 0; i < layout.aButtons.size(); ++i)
        a.push_back({"B" + std::to_string(i + 1), layout.aButtons[i].rc, ButtonPlace(layout, int(i) + 1)});
    for (std::size_t i = 0; i < layout.aPots.size(); ++i)
    {
        const bool bEncoder = int(i) < 2 * layout.nEncoderPairs;
        a.push_back({"P" + std::to_string(i + 1), layout.aPots[i].rc, bEncoder ? 1000 + int(i % 2) : -1});
    }
    for (std::size_t i = 0; i < layout.aFaders.size(); ++i)
        a.push_back({"F" + std::to_string(i + 1), layout.aFaders[i].rc, -1});
    for (std::size_t i = 0; i < layout.aJogs.size(); ++i)
        a.push_back({"J" + std::to_string(i + 1), layout.aJogs[i].rc, -1});
    return a;
}

class LayoutModel : public ::testing::TestWithParam<int>
{
};

TEST_P(LayoutModel, HotSpotsLieInsideThePictureAndOnlyDesignedPairsShareAPlace)
{
    const int nModel = GetParam();
    const ModelLayout& layout = GetModelLayout(nModel);
    const std::vector<Placed> a = HotSpots(layout);
    for (const Placed& hs : a)
        EXPECT_TRUE(layout.rcPicture.Contains(hs.rc)) << "model " << nModel << " " << hs.strName;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        for (std::size_t j = i + 1; j < a.size(); ++j)
        {
            if (!a[i].rc.Intersects(a[j].rc))
                continue;
            const bool bShared = a[i].nPlace >= 0 && a[i].nPlace == a[j].nPlace && a[i].rc == a[j].rc;
            EXPECT_TRUE(bShared) << "model " << nModel << ": " << a[i].strName << " overlaps "
                                 << a[j].strName;
        }
    }
    // Members of a shared place must really share it.
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        for (std::size_t j = i + 1; j < a.size(); ++j)
        {
            if (a[i].nPlace >= 0 && a[i].nPlace == a[j].nPlace)
            {
                EXPECT_EQ(a[i].rc, a[j].rc) << a[i].strName << " / " << a[j].strName;
            }
        }
    }
}

TEST_P(LayoutModel, CaptionsAndOverlaysStayClearOfOtherHotSpots)
{
    const int nModel = GetParam();
    const ModelLayout& layout = GetModelLayout(nModel);
    const std::vector<Placed> aHotSpots = HotSpots(layout);
    std::vector<Placed> aOthers;
    auto Captions = [&aOthers](std::span<const HotSpotLayout> a, const char* pszLetter)
    {
        for (std::size_t i = 0; i < a.size(); ++i)
            aOthers.push_back({pszLetter + std::to_string(i + 1) + " caption", a[i].rcCaption, -1});
    };
    Captions(layout.aButtons, "B");
    Captions(layout.aPots, "P");
    Captions(layout.aFaders, "F");
    for (auto deck : {layout.aOverlaysA, layout.aOverlaysB})
    {
        for (const OverlayLayout& overlay : deck)
            aOthers.push_back({"overlay", overlay.rc, -1});
    }
    for (const Placed& other : aOthers)
    {
        EXPECT_TRUE(layout.rcPicture.Contains(other.rc)) << "model " << nModel << " " << other.strName;
        for (const Placed& hs : aHotSpots)
            EXPECT_FALSE(other.rc.Intersects(hs.rc))
                << "model " << nModel << ": " << other.strName << " covers " << hs.strName;
    }
    // The jog labels touch only their own jog's top edge.
    for (const HotSpotLayout& jog : layout.aJogs)
    {
        for (const Placed& hs : aHotSpots)
        {
            if (!(hs.rc == jog.rc))
            {
                EXPECT_FALSE(jog.rcCaption.Intersects(hs.rc)) << "jog label covers " << hs.strName;
            }
        }
    }
}

TEST_P(LayoutModel, ImageGroupsFixTheSizeAndHoldTheLedDots)
{
    const int nModel = GetParam();
    const ModelLayout& layout = GetModelLayout(nModel);
    for (auto a : {layout.aButtons, layout.aPots, layout.aFaders, layout.aJogs})
    {
        for (const HotSpotLayout& hs : a)
        {
            const ImageGroupInfo& info = GetImageGroupInfo(hs.eGroup);
            EXPECT_EQ(hs.rc.Width(), info.nWidth) << info.pszName;
            EXPECT_EQ(hs.rc.Height(), info.nHeight) << info.pszName;
            if (hs.nDotShape == kNoDot)
                continue;
            const LedDotShape& dot = kLedDotShapes[hs.nDotShape];
            EXPECT_LE(dot.nX + dot.nWidth, info.nWidth) << info.pszName;
            EXPECT_LE(dot.nY + dot.nHeight, info.nHeight) << info.pszName;
        }
    }
}

TEST_P(LayoutModel, EveryLampOwnerHasADot)
{
    const int nModel = GetParam();
    const ModelLayout& layout = GetModelLayout(nModel);
    for (int nButton : GetModelTable(nModel).aLedButtons)
        EXPECT_NE(layout.aButtons[static_cast<std::size_t>(nButton - 1)].nDotShape, kNoDot)
            << "model " << nModel << " button " << nButton;
}

TEST(Layout, SharedImageGroupsAcrossModels)
{
    const ModelLayout& ardo = GetModelLayout(0);
    const ModelLayout& belvik = GetModelLayout(1);
    struct Shared
    {
        int nArdo;
        int nBelvik;
    };
    const Shared aShared[] = {{18, 25}, {29, 42}, {40, 53}, {45, 58}, {1, 2}, {2, 43}, {3, 63}};
    for (const Shared& s : aShared)
        EXPECT_EQ(ardo.aButtons[s.nArdo - 1].eGroup, belvik.aButtons[s.nBelvik - 1].eGroup)
            << s.nArdo << " / " << s.nBelvik;
    // Groups that are the model's own.
    EXPECT_NE(ardo.aButtons[23].eGroup, ardo.aButtons[24].eGroup);     // menu left / right
    EXPECT_NE(ardo.aButtons[40].eGroup, ardo.aButtons[39].eGroup);     // stop / cue
    EXPECT_NE(belvik.aButtons[34].eGroup, belvik.aButtons[35].eGroup); // folder / files
}

TEST(Layout, CaptionStyleOfTheBelvik)
{
    const ModelLayout& belvik = GetModelLayout(1);
    EXPECT_EQ(belvik.aButtons[0].nCaptionColour, kCaptionWhite);
    EXPECT_EQ(belvik.aButtons[1].nCaptionColour, kCaptionBlack);
    EXPECT_EQ(belvik.aPots[8].nCaptionColour, kCaptionBlack);
    EXPECT_EQ(belvik.aPots[11].nCaptionColour, kCaptionWhite);
    EXPECT_EQ(belvik.aFaders[2].nCaptionColour, kCaptionBlack);
    EXPECT_EQ(belvik.aJogs[0].nCaptionColour, kCaptionWhite);
    EXPECT_EQ(belvik.aButtons[8].eCaptionAlign, CaptionAlign::Right);
    EXPECT_EQ(belvik.aButtons[7].eCaptionAlign, CaptionAlign::Left);
    EXPECT_EQ(LedCaptionColour(belvik, 12), kCaptionBlack);
    EXPECT_EQ(LedCaptionColour(belvik, 20), kCaptionWhite);
    EXPECT_EQ(LedCaptionColour(GetModelLayout(0), 20), kCaptionBlack);
    // Every Ardo caption is black.
    for (auto a : {GetModelLayout(0).aButtons, GetModelLayout(0).aPots, GetModelLayout(0).aFaders})
        EXPECT_TRUE(std::all_of(a.begin(), a.end(),
                                [](const HotSpotLayout& hs) { return hs.nCaptionColour == kCaptionBlack; }));
}

INSTANTIATE_TEST_SUITE_P(BothModels, LayoutModel, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return info.param == 0 ? "Ardo" : "Belvik"; });

} // namespace
