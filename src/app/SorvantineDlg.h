#pragma once

#include "app/ShellRules.h"
#include "commands/MapCommands.h"
#include "commands/MapFileCommands.h"
#include "device/DeviceAccess.h"
#include "device/DeviceChooser.h"
#include "device/DeviceMessages.h"
#include "device/ui/DetectDlg.h"
#include "editor/Editor.h"
#include "editor/Shell.h"
#include "editor/panel/FindBar.h"
#include "editor/panel/PanelWidgets.h"
#include "learn/LearnController.h"
#include "learn/ui/LearnWindows.h"
#include "model/SorvantineState.h"
#include "platform/DynamicLibrary.h"
#include "platform/MidiInput.h"
#include "platform/UiThread.h"
#include "widgets/TemplateDialog.h"

#include <QRect>

#include <functional>
#include <map>
#include <memory>
#include <string>

class CAssignmentsWindow;
class CCheatSheetExport;
class CCheatSheetPdf;
class CControllerPicture;
class CNamesPicture;
class CPictureExport;
class QAction;
class QMenuBar;
class QScrollBar;

// The program's only top-level window. It owns the state its subsystems share (device, model,
// control records, map file, live, panel and learning state), lays itself out from its template
// at 96 dpi, routes every menu command and control notification through one command table to
// the subsystem that handles it, scrolls its content on small screens and asks before closing.
class CSorvantineDlg : public CTemplateDialog, public IShell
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

    // Brings the window to the front, shown normally, with the keyboard; a box or dialog it has
    // open comes with it. A later copy of the program asks for it.
    void ComeForward();

    // The shell the commands see (IShell).
    void SetTitle(const std::string& strTitle) override;
    void EnableFileItems(bool bWithLoad) override;

    // The state and the subsystems the window owns; the subsystems are valid after initialisation.
    const CSorvantineState& State() const { return m_state; }
    CSorvantineState& State() { return m_state; }
    CDeviceAccess& Device() { return *m_pDevice; }
    CControllerPicture* Picture() const { return m_pPicture.get(); }
    CEditor* Editor() const { return m_pEditor.get(); }
    CFindBar* FindBar() const { return m_pFindBar; }
    CLearnWindows* LearnWindows() const { return m_pLearnWindows.get(); }
    CLearnController* Learn() const { return m_pLearn.get(); }
    // The window of View > Assignments; nullptr until it was first opened.
    CAssignmentsWindow* AssignmentsWindow() const { return m_pAssignments.get(); }

    bool m_bXPStyle = false;

signals:
    // ComeForward has run.
    void CameForward();

protected:
    bool OnInitDialog() override;
    // Enter never closes the window; in a Your Settings field it applies the edit.
    void OnOK() override;
    // Escape: the close request, but in a Your Settings field with an edit pending it cancels
    // the edit instead.
    void OnCancel() override;
    // The close box and Ctrl+Q: the close request, whatever has the focus.
    void OnClose() override;
    void PlaceClient() override;
    bool focusNextPrevChild(bool bNext) override;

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
    void OnFileCheatSheet();
    void OnOptionsLearn();
    void OnHelpAbout();
    void OnHelpManual();
    void OnResetAll();
    void OnEditUndo();
    void OnEditRedo();
    void OnViewAssignments();
    // Undo and Redo name the step they would take back or do again, greyed out when there is none.
    void UpdateEditItems();
    // A row of the table of assignments was chosen: its control is selected in the picture.
    void OnAssignmentChosen(int nRow);
    // True when the keyboard focus is in one of the Your Settings fields.
    bool FocusInUserField() const;
    // Asks to save a modified map first, then ends the window.
    void CloseRequest();
    // Ctrl+F (the find field, this window brought to the front) and Ctrl+Q (the close request)
    // in window, this one or another of its windows.
    void AddWindowKeys(QWidget& window);
    // Gives the keyboard focus to the window itself: keys reach its shortcuts and Escape closes.
    void FocusWindow();
    // Enter in the find field: the first control found is selected and its first Your Settings
    // field that takes input gets the focus (the picture when none does).
    void OnFindEnter();
    // The controls Tab goes through, in order, those not created yet left out: the picture, the
    // control selector, the Your Settings fields, Apply, Cancel, Dec View, Hex View, Reset all,
    // the view tabs, the find field and its toggles.
    std::vector<QWidget*> FocusChain() const;

    std::string m_strLibraryName;
    CSorvantineState m_state;
    std::unique_ptr<platform::IUiThread> m_pUiThread;
    std::unique_ptr<CDeviceAccess> m_pDevice;
    // Kept from the start-up check that the library is installed.
    std::unique_ptr<platform::IDynamicLibrary> m_hDJApiDll;

    std::unique_ptr<CDetectDeviceSelection> m_pDeviceSelection;
    std::unique_ptr<CDeviceChooser> m_pChooser;
    std::unique_ptr<CControllerPicture> m_pPicture;
    std::unique_ptr<CPanelWidgets> m_pPanelWidgets;
    CFindBar* m_pFindBar = nullptr; // owned by the menu bar
    std::unique_ptr<CEditor> m_pEditor;
    std::unique_ptr<CMapCommands> m_pMapCommands;
    std::unique_ptr<CMapFileCommands> m_pMapFileCommands;
    std::unique_ptr<CNamesPicture> m_pNamesPicture;
    std::unique_ptr<CPictureExport> m_pPictureExport;
    std::unique_ptr<CCheatSheetPdf> m_pCheatSheetPdf;
    std::unique_ptr<CCheatSheetExport> m_pCheatSheetExport;
    // Destroyed before the state and the hand-over thread its port's messages reach.
    std::unique_ptr<platform::IMidiInputService> m_pMidiInputs;
    std::unique_ptr<CLearnWindows> m_pLearnWindows;
    std::unique_ptr<CLearnController> m_pLearn;
    // Destroyed before the editor, whose table it shows.
    std::unique_ptr<CAssignmentsWindow> m_pAssignments;

    std::map<int, std::function<void()>> m_aCommands;
    std::map<int, QAction*> m_aMenuItems;
    QMenuBar* m_pMenuBar = nullptr;
    QScrollBar* m_pScrollBar = nullptr;
    ScrollState m_scroll;
    bool m_bScrollBar = false;
    QRect m_rcReference;
};
