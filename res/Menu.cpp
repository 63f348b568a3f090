#include "Menu.h"

#include "ResourceIds.h"

namespace
{

constexpr MenuItem kSeparator{"", 0, false};

const MenuItem kFileItems[] = {
    {"New", kCmdFileNew, false},
    {"Load", kCmdFileLoad, true},
    {"Reset", kCmdFileReset, true},
    kSeparator,
    {"Save", kCmdFileSave, true},
    {"Save As...", kCmdFileSaveAs, true},
    kSeparator,
    {"Print", kCmdFilePrint, true},
    {"Export Cheat Sheet...", kCmdFileCheatSheet, true},
};

// Greyed out until there is something to undo or redo.
const MenuItem kEditItems[] = {
    {"Undo", kCmdEditUndo, true},
    {"Redo", kCmdEditRedo, true},
};

const MenuItem kViewItems[] = {
    {"Assignments", kCmdViewAssignments, false},
};

const MenuItem kOptionsItems[] = {
    {"Learn", kCmdOptionsLearn, false},
};

const MenuItem kHelpItems[] = {
    {"About Sorvantine", kCmdHelpAbout, false},
    {"Open Manual", kCmdHelpManual, false},
};

const MenuPopup kMainPopups[] = {
    {"File", kFileItems},       {"Edit", kEditItems}, {"View", kViewItems},
    {"Options", kOptionsItems}, {"Help", kHelpItems},
};

const MenuTemplate kMainMenu{kIdrMainMenu, kMainPopups};

} // namespace

const MenuTemplate* FindMenuTemplate(int nId)
{
    return nId == kMainMenu.nId ? &kMainMenu : nullptr;
}

const MenuItem* FindMenuItem(const MenuTemplate& menu, int nCommand)
{
    if (nCommand == 0)
        return nullptr;
    for (const MenuPopup& popup : menu.aPopups)
    {
        for (const MenuItem& item : popup.aItems)
        {
            if (item.nCommand == nCommand)
                return &item;
        }
    }
    return nullptr;
}
