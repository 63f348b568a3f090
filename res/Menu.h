#pragma once

#include <span>

// Menu templates as data. A separator is an item with no text and command 0.

struct MenuItem
{
    const char* pszText;
    int nCommand;
    bool bStartsDisabled;

    constexpr bool IsSeparator() const { return nCommand == 0; }
};

struct MenuPopup
{
    const char* pszText;
    std::span<const MenuItem> aItems;
};

struct MenuTemplate
{
    int nId;
    std::span<const MenuPopup> aPopups;
};

// The menu with this ID, or nullptr.
const MenuTemplate* FindMenuTemplate(int nId);
// The item with this command in the menu, or nullptr.
const MenuItem* FindMenuItem(const MenuTemplate& menu, int nCommand);
