#pragma once

#include <string>
#include <vector>

// The property panel's widgets as the panel's rules see them: the main window's template
// controls, addressed by their control IDs. The main window implements it over its Qt widgets;
// tests use one in memory. Texts are Windows-1252. User-interface thread only.
//
// Notifications go the other way: the window calls the panel's OnEditUpdate for every change of
// an edit field's text, the user's and SetText's alike (as the edit controls the rules were made
// for do), OnValueFocus when a value field gains the focus, and the list handlers only for a
// choice the user made.
class IPanelView
{
public:
    virtual ~IPanelView() = default;
    IPanelView(const IPanelView&) = delete;
    IPanelView& operator=(const IPanelView&) = delete;

    virtual std::string Text(int nId) const = 0;
    // Sets a caption's, a text's or an edit field's text; an edit field reports the update.
    virtual void SetText(int nId, const std::string& strText) = 0;
    // The first character of an edit field that a Windows-1252 text cannot hold, written
    // "U+XXXX"; empty when there is none. Text gives such a character as "?".
    virtual std::string UnrepresentableCharacter(int nId) const = 0;

    virtual void Show(int nId, bool bShow) = 0;
    virtual bool IsShown(int nId) const = 0;
    virtual void Enable(int nId, bool bEnable) = 0;
    virtual bool IsEnabled(int nId) const = 0;
    // The most characters an edit field takes.
    virtual void SetLimit(int nId, int nCharacters) = 0;
    // Gives a field the keyboard focus and repaints it at once.
    virtual void Focus(int nId) = 0;

    // The control selector and the message-type list.
    virtual void SetListEntries(int nId, const std::vector<std::string>& aEntries) = 0;
    virtual int ListCount(int nId) const = 0;
    virtual std::string ListEntry(int nId, int nIndex) const = 0;
    // Whether the list holds exactly these entries, in this order.
    virtual bool ListHolds(int nId, const std::vector<std::string>& aEntries) const = 0;
    // The selected entry; -1 when none.
    virtual int ListSelection(int nId) const = 0;
    // Selects an entry; -1 or a position past the last entry leaves none selected.
    virtual void SetListSelection(int nId, int nIndex) = 0;

    // The bitmap a skinned button shows in all its looks.
    virtual void SetButtonBitmap(int nId, int nBitmap) = 0;
    // Lets the window handle what is pending, so that a changed field is painted now.
    virtual void ProcessPending() = 0;

protected:
    IPanelView() = default;
};
