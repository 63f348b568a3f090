#pragma once

// The property panel's widgets kept in memory, by control ID, as the window's would hold them:
// texts, shown and enabled flags, limits, list entries and selections, focus and bitmaps. Like
// the window's edit fields, setting an edit field's text reports an update to the panel, and
// Type() plays a user typing into one.

#include "editor/PanelView.h"
#include "editor/PropertyPanel.h"
#include "res/ResourceIds.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class CMemoryPanelView final : public IPanelView
{
public:
    struct Item
    {
        std::string strText;
        bool bShown = false;
        bool bEnabled = true;
        int nLimit = 0;
        std::vector<std::string> aEntries;
        int nSelection = -1;
        int nBitmap = 0;
    };

    void Connect(CPropertyPanel& panel) { m_pPanel = &panel; }

    // A user typing strText over the field's text (within its limit), or choosing an entry.
    void Type(int nId, const std::string& strText)
    {
        Item& item = m_aItems[nId];
        item.strText = item.nLimit > 0 ? strText.substr(0, static_cast<std::size_t>(item.nLimit)) : strText;
        if (m_pPanel)
            m_pPanel->OnEditUpdate(nId);
    }
    void Choose(int nId, int nIndex)
    {
        m_aItems[nId].nSelection = nIndex;
        if (!m_pPanel)
            return;
        if (nId == kIdcUserMsgType)
            m_pPanel->OnMsgTypeChange();
        else if (nId == kIdcControlSelector)
            m_pPanel->OnControlSelectorChange();
    }

    const Item& At(int nId) { return m_aItems[nId]; }
    int m_nFocus = 0;
    // An edit field's character that Windows-1252 cannot hold, as the window would report it.
    std::map<int, std::string> m_aUnrepresentable;

    std::string Text(int nId) const override { return Find(nId).strText; }
    void SetText(int nId, const std::string& strText) override
    {
        m_aItems[nId].strText = strText;
        if (m_pPanel && IsEdit(nId))
            m_pPanel->OnEditUpdate(nId);
    }
    std::string UnrepresentableCharacter(int nId) const override
    {
        const auto it = m_aUnrepresentable.find(nId);
        return it == m_aUnrepresentable.end() ? std::string() : it->second;
    }
    void Show(int nId, bool bShow) override { m_aItems[nId].bShown = bShow; }
    bool IsShown(int nId) const override { return Find(nId).bShown; }
    void Enable(int nId, bool bEnable) override { m_aItems[nId].bEnabled = bEnable; }
    bool IsEnabled(int nId) const override { return Find(nId).bEnabled; }
    void SetLimit(int nId, int nCharacters) override { m_aItems[nId].nLimit = nCharacters; }
    void Focus(int nId) override { m_nFocus = nId; }
    void SetListEntries(int nId, const std::vector<std::string>& aEntries) override
    {
        m_aItems[nId].aEntries = aEntries;
        m_aItems[nId].nSelection = -1;
    }
    int ListCount(int nId) const override { return static_cast<int>(Find(nId).aEntries.size()); }
    std::string ListEntry(int nId, int nIndex) const override
    {
        const auto& aEntries = Find(nId).aEntries;
        return nIndex >= 0 && nIndex < static_cast<int>(aEntries.size())
                   ? aEntries[static_cast<std::size_t>(nIndex)]
                   : std::string();
    }
    bool ListHolds(int nId, const std::vector<std::string>& aEntries) const override
    {
        return Find(nId).aEntries == aEntries;
    }
    int ListSelection(int nId) const override { return Find(nId).nSelection; }
    void SetListSelection(int nId, int nIndex) override
    {
        Item& item = m_aItems[nId];
        item.nSelection = nIndex >= 0 && nIndex < static_cast<int>(item.aEntries.size()) ? nIndex : -1;
    }
    void SetButtonBitmap(int nId, int nBitmap) override { m_aItems[nId].nBitmap = nBitmap; }
    void ProcessPending() override {}

private:
    static bool IsEdit(int nId)
    {
        const int aEdits[] = {kIdcUserName,        kIdcUserMidi,   kIdcUserData1, kIdcUserFirstValue,
                              kIdcUserSecondValue, kIdcUserCwSlow, kIdcUserCwFast};
        return std::find(std::begin(aEdits), std::end(aEdits), nId) != std::end(aEdits);
    }
    const Item& Find(int nId) const
    {
        static const Item kNone;
        const auto it = m_aItems.find(nId);
        return it == m_aItems.end() ? kNone : it->second;
    }

    std::map<int, Item> m_aItems;
    CPropertyPanel* m_pPanel = nullptr;
};
