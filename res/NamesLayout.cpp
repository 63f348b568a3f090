#include "NamesLayout.h"

#include <cassert>
#include <cstddef>

namespace
{

// Button names sit at the top of the button's outline; the two members of a Belvik shift pair
// share one outline, the member without shift on top. Pot names stand above their knobs, the
// top row along y 120. Fader names are at the top of the fader's outline, above its slot (the
// cross-fader's name is broken onto its second line, so its point is one line higher). Jog
// names are in the upper half of the platter.

constexpr AnchorPoint kArdoButtons[45] = {
    {452, 186},   {728, 186},  {1415, 186},  {1691, 186},  // 1 to 4: source, kill treble
    {101, 327},   {239, 327},  {407, 327},   {551, 327},   // 5 pitch reset, 6 beat lock, 7, 8 keypad
    {728, 357},   {1073, 456}, {1415, 357},  {1595, 327},  // 9 kill medium, 10 scratch, 11, 12 keypad
    {1739, 327},  {2045, 327}, {1907, 327},  {407, 456},   // 13 keypad, 14 pitch reset, 15 beat lock, 16
    {551, 456},   {1072, 555}, {1595, 456},  {1739, 456},  // 17, 18 menu up, 19, 20
    {407, 585},   {551, 585},  {728, 531},   {982, 630},   // 21, 22, 23 kill bass, 24 menu left
    {1165, 630},  {1415, 531}, {1595, 585},  {1739, 585},  // 25 menu right, 26 kill bass, 27, 28
    {1072, 705},  {407, 714},  {551, 714},   {1595, 714},  // 29 menu down, 30 to 33 tracks
    {1739, 714},  {728, 714},  {875, 714},   {1271, 714},  // 33, 34 cue select, 35, 36 load
    {1415, 714},  {101, 813},  {2045, 813},  {292, 1311},  // 37 cue select, 38, 39 sync, 40 cue
    {427, 1311},  {562, 1311}, {1585, 1311}, {1720, 1311}, // 41 stop, 42 play, 43 cue, 44 stop
    {1855, 1311},                                          // 45 play
};

constexpr AnchorPoint kArdoPots[10] = {
    {565, 120},  {850, 120},  {1055, 120}, {1275, 120}, {1555, 120}, // 1 to 5 along the top
    {1072, 289},                                                     // 6 monitor
    {874, 310},  {1273, 310}, {874, 481},  {1273, 481},              // 7 to 10 medium and bass
};

constexpr AnchorPoint kArdoFaders[6] = {
    {172, 472}, {1987, 472}, {823, 907}, {1084, 907}, {1342, 907}, {1102, 1218},
};

constexpr AnchorPoint kBelvikButtons[63] = {
    {445, 175},   {730, 185},   {1415, 185}, {1685, 175},  // 1 to 4: shift and kill treble
    {100, 381},   {101, 813},   {101, 927},  {407, 327},   // 5 (left out), 6, 7 pitch bend, 8 keypad
    {407, 360},   {551, 327},   {551, 360},  {728, 357},   // 9 (shift of 8), 10, 11, 12 kill medium
    {1073, 456},  {1415, 357},  {1595, 327}, {1595, 360},  // 13 scratch, 14 kill medium, 15, 16
    {1739, 327},  {1739, 360},  {2045, 813}, {2045, 927},  // 17, 18, 19, 20 pitch bend
    {407, 456},   {407, 489},   {551, 456},  {551, 489},   // 21 to 24 keypad
    {1072, 555},  {1595, 456},  {1595, 489}, {1739, 456},  // 25 menu up, 26 to 28 keypad
    {1739, 489},  {407, 585},   {407, 618},  {551, 585},   // 29 to 32 keypad
    {551, 618},   {728, 531},   {982, 630},  {1165, 630},  // 33 keypad, 34 kill bass, 35 folder, 36 files
    {1415, 531},  {1595, 585},  {1595, 618}, {1739, 585},  // 37 kill bass, 38 to 40 keypad
    {1739, 618},  {1072, 705},  {407, 714},  {551, 714},   // 41 keypad, 42 menu down, 43, 44 tracks
    {1595, 714},  {1739, 714},  {728, 714},  {875, 714},   // 45, 46 tracks, 47 cue select, 48 load
    {1271, 714},  {1415, 714},  {101, 1041}, {2045, 1041}, // 49 load, 50 cue select, 51, 52 sync
    {292, 1311},  {427, 1311},  {562, 1311}, {1585, 1311}, // 53 cue, 54 stop, 55 play, 56 cue
    {1720, 1311}, {1855, 1311}, {85, 291},   {187, 291},   // 57 stop, 58 play, 59, 60 (left out)
    {289, 291},   {455, 210},   {1688, 210},               // 61 (left out), 62, 63 state shift
};

// The six encoder pots as a list over their two knobs (one row per ctrl state); the monitor
// pots 12 and 13 in the upper right corner.
constexpr AnchorPoint kBelvikPots[17] = {
    {90, 60},    {340, 60},   {90, 85},    {340, 85},   {90, 110},   {340, 110}, // 1 to 6
    {565, 120},  {850, 120},  {1055, 120}, {1275, 120}, {1555, 120},             // 7 to 11
    {1850, 120}, {2060, 120},                                                    // 12, 13
    {874, 310},  {1273, 310}, {874, 481},  {1273, 481},                          // 14 to 17
};

constexpr AnchorPoint kBelvikFaders[6] = {
    {154, 472}, {2002, 472}, {823, 907}, {1084, 907}, {1342, 907}, {1102, 1218},
};

constexpr AnchorPoint kJogs[2] = {{425, 933}, {1721, 933}};

constexpr int kBelvikPotsNamedApart[] = {12, 13};

const NamesLayout kNamesLayouts[2] = {
    {0, kArdoButtons, kArdoPots, kArdoFaders, kJogs, {}},
    {1, kBelvikButtons, kBelvikPots, kBelvikFaders, kJogs, kBelvikPotsNamedApart},
};

} // namespace

const NamesLayout& GetNamesLayout(int nModel)
{
    assert(nModel == 0 || nModel == 1);
    return kNamesLayouts[nModel == 1 ? 1 : 0];
}

AnchorPoint NamesLedAnchor(const NamesLayout& layout, int nOwningButton)
{
    assert(nOwningButton >= 1 && nOwningButton <= static_cast<int>(layout.aButtons.size()));
    return layout.aButtons[static_cast<std::size_t>(nOwningButton - 1)];
}

const char* NamesTemplateResource(int nModel)
{
    return nModel == 1 ? ":/names/model1.png" : ":/names/model0.png";
}
