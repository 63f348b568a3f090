#pragma once

#include "app/ShellRules.h"
#include "device/DeviceAccess.h"
#include "device/DeviceMessages.h"
#include "editor/MarkerLists.h"
#include "editor/PanelSelection.h"
#include "files/DeviceDiscovery.h"
#include "files/MapHost.h"
#include "files/NewReset.h"
#include "model/MapState.h"
#include "platform/DynamicLibrary.h"
#include "platform/UiThread.h"
#include "widgets/TemplateDialog.h"

#include <QRect>

#include <functional>
#include <map>
#include <memory>
#include <string>

class CControllerPicture;
class QAction;
class QMenuBar;
class QScrollBar;

// The program's only top-level window. It owns the state the rooms share (device, model,
// control records, map file, live state), lays itself out from its template at 96 dpi, routes
// every menu command and control notification through one command table, scrolls its content
// on small screens and asks before closing.
class CSorvantineDlg : public CTemplateDialog, public CMapState, public IMapHost
{
    Q_OBJECT

public:
    // strLibraryName: the DJ programming library to look for (tests name a missing one).
    explicit CSorvantineDlg(QWidget* pParent = nullptr, std::string strLibraryName = kDJApiLibraryName);
    ~CSorvantineDlg() override;

    // Routes one command number through the command table; unknown numbers do nothing.
    void OnCommand(int nId) override;
    // The item of menu 128 with this command, or nullptr.
    QAction* MenuItem(int nCommand) const;
    // Where the editor's widgets are placed from: edit field 1049 moved left by 2 and up by 50
    // (43 unless m_bXPStyle), in client pixels.
    QRect ReferenceRect() const { return m_rcReference; }
    const ScrollState& Scrolling() const { return m_scroll; }
    QScrollBar* ScrollBar() const { return m_pScrollBar; }
    void SetTitle(const std::string& strTitle) override;

    // The rooms the window owns; valid after initialisation.
    CDeviceAccess& Device() { return *m_pDevice; }
    CControllerPicture* Picture() const { return m_pPicture.get(); }
    CMarkerLists* Markers() const { return m_pMarkers.get(); }
    const PanelSelection& Selection() const { return m_panel; }

    // What New and Reset need of the window.
    void Save() override { OnFileSave(); }
    void EnableFileItems() override;
    void ClearSelection() override;
    void HidePanel() override;
    void EmptyControlSelector() override;
    void BuildEditor() override;
    void DestroyHotSpots() override;
    void ResetMarks() override;
    void ClearMarkerLists() override;
    void RecomputeMarkers() override;
    int RunDeviceSelection() override;

    // Shows a control in the panel: a hot-spot click, a selector choice or a live event.
    void SelectControl(const std::string& strKind, int nNumber);

    bool m_bXPStyle = false;
    std::string m_strLastEvent;
    bool m_bLearning = false;
    bool m_bLearnPending = false;

protected:
    bool OnInitDialog() override;
    // Enter never closes the window.
    void OnOK() override {}
    // The close request: asks to save a modified map first.
    void OnCancel() override;
    void PlaceClient() override;

private:
    void InitMenu();
    void InitSkins();
    void ApplyDisplayMode();
    void OnVScroll(ScrollRequest request, int nPos = 0);

    void OnFileNew();
    void OnFileLoad();
    void OnFileReset();
    void OnFileSave();
    void OnFileSaveAs();
    void OnFilePrint();
    void OnOptionsLearn();
    void OnHelpAbout();
    void OnHelpManual();
    void OnApply();
    void OnCancelEdit();
    void OnDecView();
    void OnHexView();
    void OnResetAll();

    std::string m_strLibraryName;
    std::unique_ptr<platform::IUiThread> m_pUiThread;
    std::unique_ptr<CDeviceAccess> m_pDevice;
    // Kept from the start-up check that the library is installed.
    std::unique_ptr<platform::IDynamicLibrary> m_hDJApiDll;

    std::unique_ptr<CDeviceAccessDiscovery> m_pDiscovery;
    PanelSelection m_panel;
    std::unique_ptr<CControllerPicture> m_pPicture;
    std::unique_ptr<CMarkerLists> m_pMarkers;
    std::unique_ptr<CMapCommands> m_pMapCommands;

    std::map<int, std::function<void()>> m_aCommands;
    std::map<int, QAction*> m_aMenuItems;
    QMenuBar* m_pMenuBar = nullptr;
    QScrollBar* m_pScrollBar = nullptr;
    ScrollState m_scroll;
    bool m_bScrollBar = false;
    QRect m_rcReference;
};
