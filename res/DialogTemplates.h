#pragma once

#include <cstdint>
#include <span>

// Dialog templates as data. Rectangles are in dialog units; a window converts them to pixels with
// the base units of the template's font (x * width / 4, y * height / 8).

enum class ControlClass
{
    StaticText,
    Picture, // shows a bitmap (nImage) or the icon (nImage with kCtlIcon)
    Edit,
    DropDownList,
    ListBox,
    PushButton,
};

// Style bits that matter to the program.
enum : std::uint32_t
{
    kCtlHidden = 1u << 0,      // not visible when the dialog opens
    kCtlDisabled = 1u << 1,    // disabled when the dialog opens
    kCtlAlignCenter = 1u << 2, // text centred (default: left)
    kCtlAlignRight = 1u << 3,  // text right-aligned
    kCtlVScroll = 1u << 4,     // vertical scroll bar (lists)
    kCtlBorder = 1u << 5,      // thin border
    kCtlMultiline = 1u << 6,   // static text that wraps
    kCtlIcon = 1u << 7,        // picture showing an icon rather than a bitmap
    kCtlDefault = 1u << 8,     // default push button
    kCtlNotify = 1u << 9,      // static text that reports clicks
};

enum : std::uint32_t
{
    kDlgVScroll = 1u << 0,  // the window has a vertical scroll bar
    kDlgSysMenu = 1u << 1,  // caption with a system menu and close box
    kDlgMinimize = 1u << 2, // minimise box
    kDlgModeless = 1u << 3, // created modelessly (the learning popup)
};

struct DialogRect
{
    int nLeft;
    int nTop;
    int nWidth;
    int nHeight;
};

struct DialogControl
{
    int nId; // -1 for static texts no code refers to
    ControlClass eClass;
    const char* pszText; // Windows-1252; empty for none
    DialogRect rc;
    std::uint32_t nStyle;
    int nMaxLength; // edit fields: at most this many characters; 0 = no limit
    int nImage;     // pictures: the bitmap (or icon) resource shown; 0 = none
};

struct DialogTemplate
{
    int nId;
    const char* pszTitle;
    int nWidth; // dialog units
    int nHeight;
    const char* pszFont;
    int nPointSize;
    std::uint32_t nStyle;
    int nMenu; // 0 = none
    std::span<const DialogControl> aControls;
};

// The template with this ID, or nullptr.
const DialogTemplate* FindDialogTemplate(int nId);
// The control with this ID in the template, or nullptr.
const DialogControl* FindDialogControl(const DialogTemplate& dlg, int nId);
// Every template of the program.
std::span<const DialogTemplate> AllDialogTemplates();
