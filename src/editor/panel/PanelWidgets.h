#pragma once

#include "editor/PanelView.h"

#include <QObject>

#include <map>
#include <string>
#include <vector>

class CPropertyPanel;
class CTemplateDialog;
class QWidget;

// The property panel's widgets: the main window template's controls seen through the panel
// view, and their notifications handed to the panel's rules. Edit fields get the 10-point edit
// font. The dialog must outlive this object; Connect must be called before the user can type.
class CPanelWidgets final : public QObject, public IPanelView
{
    Q_OBJECT

public:
    explicit CPanelWidgets(CTemplateDialog& dialog);

    // Hands the fields' updates, the value fields' focus and the lists' choices to panel.
    void Connect(CPropertyPanel& panel);

    std::string Text(int nId) const override;
    void SetText(int nId, const std::string& strText) override;
    std::string UnrepresentableCharacter(int nId) const override;
    void Show(int nId, bool bShow) override;
    bool IsShown(int nId) const override;
    void Enable(int nId, bool bEnable) override;
    bool IsEnabled(int nId) const override;
    void SetLimit(int nId, int nCharacters) override;
    void Focus(int nId) override;
    void SetListEntries(int nId, const std::vector<std::string>& aEntries) override;
    int ListCount(int nId) const override;
    std::string ListEntry(int nId, int nIndex) const override;
    bool ListHolds(int nId, const std::vector<std::string>& aEntries) const override;
    int ListSelection(int nId) const override;
    void SetListSelection(int nId, int nIndex) override;
    void SetButtonBitmap(int nId, int nBitmap) override;
    void ProcessPending() override;

    // The Your Settings fields in the order Tab moves through them.
    static const std::vector<int>& UserFieldOrder();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QWidget* Item(int nId) const;

    CTemplateDialog& m_dialog;
    CPropertyPanel* m_pPanel = nullptr;
    std::map<int, int> m_aLimits; // the typing limit of each edit field
    // The entries each list was last given, as read back from it, so that reading a list (the
    // find's refresh after every command reads the whole control selector) converts no text.
    std::map<int, std::vector<std::string>> m_aListEntries;
    bool m_bPassUndoKeys; // the fields leave the undo keys to the window: no edit pending
};
