#include "app/SorvantineDlg.h"

#include "commands/CheatSheetExport.h"
#include "commands/PictureExport.h"
#include "device/ui/DetectDlg.h"
#include "editor/assignments/AssignmentsWindow.h"
#include "editor/picture/CheatSheetPdf.h"
#include "editor/picture/ControllerPicture.h"
#include "editor/picture/NamesPicture.h"
#include "model/MidiText.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/System.h"
#include "platform/qt/QtUiThread.h"
#include "platform/qt/Windows1252.h"
#include "res/DialogTemplates.h"
#include "res/Menu.h"
#include "res/ResourceIds.h"
#include "res/StringTable.h"
#include "widgets/Label.h"
#include "widgets/ResourcePath.h"
#include "widgets/TemplateDialog.h"
#include "widgets/xSkinButton.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

#include <filesystem>

namespace
{

constexpr const char* kCaption = "Sorvantine";
constexpr const char* kManualPath =
    "\\Velmaran\\Audio\\Mixdeck Series\\Sorvantine\\Manual\\Sorvantine_User_Manual_1_0.pdf";

// The frame a Windows dialog window has around its client area and menu: the window rectangle
// the sizing rules work on includes it.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 30;

// About box, template 100.
class CAboutDlg final : public CTemplateDialog
{
public:
    explicit CAboutDlg(QWidget* pParent) : CTemplateDialog(kIddAbout, pParent) {}

protected:
    bool OnInitDialog() override
    {
        setWindowIcon(LoadResourceIcon(kIdiMain));
        if (auto* pVersion = Item<CLabel>(kIdcAboutVersion))
            pVersion->SetText(platform::qt::FromWindows1252(LoadResString(kIdsAboutVersion)));
        SkinButton(kIdOk, kIdbApplyNormal, kIdbApplyPressed, kIdbApplyHover, kIdbApplyDisabled);
        return true;
    }
};

// The usual keys of the File, Edit and Help commands; a disabled item's key does nothing.
QKeySequence ShortcutOf(int nCommand)
{
    switch (nCommand)
    {
    case kCmdFileNew:
        return QKeySequence(Qt::CTRL | Qt::Key_N);
    case kCmdFileLoad:
        return QKeySequence(Qt::CTRL | Qt::Key_O);
    case kCmdFileSave:
        return QKeySequence(Qt::CTRL | Qt::Key_S);
    case kCmdFileSaveAs:
        return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    case kCmdEditUndo:
        return QKeySequence(Qt::CTRL | Qt::Key_Z);
    case kCmdEditRedo:
        return QKeySequence(Qt::CTRL | Qt::Key_Y);
    case kCmdHelpManual:
        return QKeySequence(Qt::Key_F1);
    default:
        return {};
    }
}

} // namespace

CSorvantineDlg::CSorvantineDlg(QWidget* pParent, std::string strLibraryName)
    : CTemplateDialog(kIddMain, pParent), m_strLibraryName(std::move(strLibraryName))
{
    // The property panel shows only once a control is selected: its controls are created when
    // first needed, which spares the start their drop-down lists and edit fields (about 1 MiB).
    // The pictures stay, as the controller picture finds its own by name and a hidden one reads
    // no image.
    CreateOnDemand([](const DialogControl& control) { return control.eClass != ControlClass::Picture; });
    m_pUiThread = std::make_unique<platform::qt::CQtUiThread>();
    m_pDevice = std::make_unique<CDeviceAccess>(m_state.map, *m_pUiThread, m_strLibraryName);
    m_pDevice->SetEndDialogHandler([this](int nCode) { EndDialog(nCode); });

    m_aCommands = {
        {kCmdFileNew, [this] { OnFileNew(); }},
        {kCmdFileLoad, [this] { OnFileLoad(); }},
        {kCmdFileReset, [this] { OnFileReset(); }},
        {kCmdFileSave, [this] { OnFileSave(); }},
        {kCmdFileSaveAs, [this] { OnFileSaveAs(); }},
        {kCmdFilePrint, [this] { OnFilePrint(); }},
        {kCmdFileCheatSheet, [this] { OnFileCheatSheet(); }},
        {kCmdOptionsLearn, [this] { OnOptionsLearn(); }},
        {kCmdHelpAbout, [this] { OnHelpAbout(); }},
        {kCmdHelpManual, [this] { OnHelpManual(); }},
        {kIdcResetAll, [this] { OnResetAll(); }},
        {kCmdEditUndo, [this] { OnEditUndo(); }},
        {kCmdEditRedo, [this] { OnEditRedo(); }},
        {kCmdViewAssignments, [this] { OnViewAssignments(); }},
        {kIdcApply, [this] { m_pEditor->Panel().OnApply(); }},
        {kIdcCancelEdit, [this] { m_pEditor->Panel().OnCancelEdit(); }},
        {kIdcDecView, [this] { m_pEditor->Panel().OnDecView(); }},
        {kIdcHexView, [this] { m_pEditor->Panel().OnHexView(); }},
        {kIdcViewTabButtons, [this] { m_pEditor->Panel().OnViewButtons(); }},
        {kIdcViewTabLeds, [this] { m_pEditor->Panel().OnViewLeds(); }},
        {kIdcViewTabBlinkingLeds, [this] { m_pEditor->Panel().OnViewBlinkingLeds(); }},
    };
    // Hot spots: room for the larger model.
    const struct
    {
        int nFirst;
        int nCount;
        ControlKind kind;
    } hotSpots[] = {{kIdcButtonHotSpotFirst, 63, ControlKind::Button},
                    {kIdcPotHotSpotFirst, 17, ControlKind::Pot},
                    {kIdcFaderHotSpotFirst, 6, ControlKind::Fader},
                    {kIdcJogHotSpotFirst, 2, ControlKind::Jog}};
    for (const auto& range : hotSpots)
        for (int i = 0; i < range.nCount; ++i)
            m_aCommands[range.nFirst + i] = [this, kind = range.kind, i]
            {
                if (m_pEditor)
                    m_pEditor->SelectControl(kind, i + 1);
            };
}

CSorvantineDlg::~CSorvantineDlg()
{
    // The notification thread, the library's interface and the library go first, then the
    // editor's widgets, then the records.
    m_pDevice->Shutdown();
    m_hDJApiDll.reset();
    m_pAssignments.reset();
    m_pMapFileCommands.reset();
    m_pMapCommands.reset();
    m_pEditor.reset();
    m_pPanelWidgets.reset();
    m_pPicture.reset();
    for (QWidget* pChild : Client()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete pChild;
    m_state.map.m_aControls.clear();
}

bool CSorvantineDlg::OnInitDialog()
{
    // The template has been laid out at 96 dpi by CreateControls.
    setWindowIcon(LoadResourceIcon(kIdiMain));

    // The library must be installed.
    m_hDJApiDll = platform::LoadDynamicLibrary(m_strLibraryName);
    if (!m_hDJApiDll)
    {
        platform::ShowMessageBox(kDriverMissingMessage, "Sorvantine", platform::MessageBoxButtons::Ok,
                                 platform::MessageBoxIcon::Error);
        EndDialog(-1);
        return false;
    }

    InitMenu();
    ApplyDisplayMode();
    // The template gives the start picture (1191) bitmap 307 and the panel backgrounds (1045,
    // 1162) bitmap 151; the device pictures are the controller picture's own.
    InitSkins();

    // The field is one of the panel's, not created yet: it will lie at its template rectangle.
    if (const DialogControl* pMidi = FindDialogControl(*Template(), kIdcUserMidi))
    {
        m_rcReference = TemplateRect(*pMidi);
        m_rcReference.setLeft(m_rcReference.left() - 2);
        m_rcReference.setTop(m_rcReference.top() - (m_bXPStyle ? 50 : 43));
    }

    // The subsystems, over the template's controls.
    m_pPicture = std::make_unique<CControllerPicture>(*Client(), m_state.map);
    connect(m_pPicture.get(), &CControllerPicture::CommandClicked, this, [this](int nId) { OnCommand(nId); });
    m_pPanelWidgets = std::make_unique<CPanelWidgets>(*this);
    m_pEditor = std::make_unique<CEditor>(m_state.map, m_pDevice->DeviceInUse(), *m_pPicture,
                                          *m_pPanelWidgets, *m_pDevice, *this);
    m_pPanelWidgets->Connect(m_pEditor->Panel());
    m_pDevice->SetLiveEventHandler(
        [this](std::uint32_t wParam, std::uint32_t lParam)
        {
            OnLiveControlEvent(wParam, lParam, m_state.map, *m_pEditor);
            m_pEditor->RefreshAssignments();
        });
    m_pEditor->History().SetChangedHandler([this] { UpdateEditItems(); });
    m_pEditor->HidePanel();
    m_pDeviceSelection = std::make_unique<CDetectDeviceSelection>(this);
    m_pChooser = std::make_unique<CDeviceChooser>(*m_pDevice, *m_pDeviceSelection);
    m_pMapCommands = std::make_unique<CMapCommands>(m_state.map, *m_pDevice, *m_pChooser, *m_pEditor, *this);
    m_pMapFileCommands =
        std::make_unique<CMapFileCommands>(m_state.map, *m_pDevice, *m_pChooser, *m_pEditor, *this);
    m_pMapCommands->SetSaveCommand([this] { OnFileSave(); });
    m_pNamesPicture = std::make_unique<CNamesPicture>();
    m_pPictureExport = std::make_unique<CPictureExport>(m_state.map, m_pEditor->Panel(), *m_pPicture,
                                                        *m_pPicture, *m_pNamesPicture);
    m_pCheatSheetPdf = std::make_unique<CCheatSheetPdf>();
    m_pCheatSheetExport = std::make_unique<CCheatSheetExport>(m_state.map, m_pEditor->Panel(),
                                                              m_pEditor->Markers(), *m_pCheatSheetPdf);
    m_pMidiInputs = platform::CreateMidiInputService();
    m_pLearnWindows = std::make_unique<CLearnWindows>(this);
    m_pLearn =
        std::make_unique<CLearnController>(m_state.map, *m_pMidiInputs, *m_pUiThread, *m_pLearnWindows);
    m_pEditor->Panel().SetLearntMessages(m_pLearn.get());
    // The window itself holds the focus until the user moves it: Escape closes, and the find
    // field's cursor does not blink in a window not yet touched.
    FocusWindow();
    return true;
}

void CSorvantineDlg::InitMenu()
{
    m_pMenuBar = new QMenuBar(this);
    const MenuTemplate* pMenu = FindMenuTemplate(kIdrMainMenu);
    if (pMenu)
    {
        for (const MenuPopup& popup : pMenu->aPopups)
        {
            // Alt and the first letter opens the menu; the texts shown stay as they are.
            QMenu* pPopup = m_pMenuBar->addMenu("&" + platform::qt::FromWindows1252(popup.pszText));
            for (const ::MenuItem& item : popup.aItems)
            {
                if (item.IsSeparator())
                {
                    pPopup->addSeparator();
                    continue;
                }
                QAction* pAction = pPopup->addAction(platform::qt::FromWindows1252(item.pszText));
                pAction->setEnabled(!item.bStartsDisabled);
                const int nCommand = item.nCommand;
                connect(pAction, &QAction::triggered, this, [this, nCommand] { OnCommand(nCommand); });
                if (nCommand == kCmdEditRedo)
                    pAction->setShortcuts(
                        {ShortcutOf(nCommand), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
                else
                    pAction->setShortcut(ShortcutOf(nCommand));
                m_aMenuItems[nCommand] = pAction;
            }
        }
    }
    // Finding controls: a field at the right of the menu bar, Ctrl+F to reach it. It is part of
    // the menu bar's height, which the window's sizing counts.
    m_pFindBar = new CFindBar(
        m_pMenuBar,
        [this](const FindQuery& query)
        {
            if (m_pEditor)
                m_pEditor->Find(query);
        },
        [this] { OnFindEnter(); });
    m_pMenuBar->setCornerWidget(m_pFindBar, Qt::TopRightCorner);
    AddWindowKeys(*this);
    m_pMenuBar->show();
}

void CSorvantineDlg::AddWindowKeys(QWidget& window)
{
    auto* pFind = new QShortcut(QKeySequence::Find, &window);
    connect(pFind, &QShortcut::activated, this,
            [this]
            {
                raise();
                activateWindow();
                m_pFindBar->FocusField();
            });
    // Ctrl+Q closes the window as its close box does; the menu has no item for it.
    auto* pQuit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), &window);
    connect(pQuit, &QShortcut::activated, this, [this] { OnClose(); });
}

QAction* CSorvantineDlg::MenuItem(int nCommand) const
{
    const auto it = m_aMenuItems.find(nCommand);
    return it == m_aMenuItems.end() ? nullptr : it->second;
}

void CSorvantineDlg::ApplyDisplayMode()
{
    const int nMenuHeight = m_pMenuBar ? m_pMenuBar->sizeHint().height() : 0;
    const QSize client = TemplateSize();
    WindowRect window;
    window.nLeft = 0;
    window.nTop = 0;
    window.nRight = client.width() + kFrameWidth;
    window.nBottom = client.height() + nMenuHeight + kFrameHeight;
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    const int nScreenHeight = pScreen ? pScreen->geometry().height() : 768;
    // The lowest control of the template (the jog wheels' last row) stays inside the window. The
    // panel's controls are not created yet and will lie at their template rectangles, but for the
    // drop-down lists: closed, they are one line high, above the rows beneath them.
    int nLowest = 0;
    for (const DialogControl& control : Template()->aControls)
    {
        if (control.nId <= 0)
            continue;
        if (const QWidget* pWidget = CreatedItem(control.nId))
            nLowest = std::max(nLowest, pWidget->geometry().bottom() + 1);
        else if (control.eClass != ControlClass::DropDownList)
            nLowest = std::max(nLowest, TemplateRect(control).bottom() + 1);
    }
    constexpr int kMargin = 4;
    const WindowSizing sizing =
        ComputeWindowSizing(window, nScreenHeight, nLowest + kMargin + nMenuHeight + kFrameHeight);

    m_bScrollBar = sizing.bScrollBar;
    m_scroll.SetContentHeight(sizing.nContentHeight);
    if (m_bScrollBar)
    {
        m_pScrollBar = new QScrollBar(Qt::Vertical, this);
        connect(m_pScrollBar, &QScrollBar::actionTriggered, this,
                [this](int nAction)
                {
                    switch (nAction)
                    {
                    case QAbstractSlider::SliderSingleStepAdd:
                        OnVScroll(ScrollRequest::LineDown);
                        break;
                    case QAbstractSlider::SliderSingleStepSub:
                        OnVScroll(ScrollRequest::LineUp);
                        break;
                    case QAbstractSlider::SliderPageStepAdd:
                        OnVScroll(ScrollRequest::PageDown);
                        break;
                    case QAbstractSlider::SliderPageStepSub:
                        OnVScroll(ScrollRequest::PageUp);
                        break;
                    case QAbstractSlider::SliderMove:
                        OnVScroll(ScrollRequest::ThumbTrack, m_pScrollBar->sliderPosition());
                        break;
                    default:
                        break;
                    }
                });
        m_pScrollBar->show();
    }
    resize(sizing.rect.Width() - kFrameWidth, sizing.rect.Height() - kFrameHeight);
}

void CSorvantineDlg::PlaceClient()
{
    const int nMenuHeight = m_pMenuBar ? m_pMenuBar->sizeHint().height() : 0;
    if (m_pMenuBar)
        m_pMenuBar->setGeometry(0, 0, width(), nMenuHeight);
    const int nClientHeight = height() - nMenuHeight;
    int nScrollWidth = 0;
    if (m_pScrollBar)
    {
        nScrollWidth = m_pScrollBar->sizeHint().width();
        m_pScrollBar->setGeometry(width() - nScrollWidth, nMenuHeight, nScrollWidth, nClientHeight);
        // Window resized: the range is the content height less the visible height.
        m_scroll.Resize(nClientHeight);
        m_pScrollBar->setRange(0, m_scroll.Range());
        m_pScrollBar->setPageStep(m_scroll.Page());
        m_pScrollBar->setValue(0);
        m_pScrollBar->setEnabled(m_scroll.Enabled());
    }
    Client()->setGeometry(0, nMenuHeight - m_scroll.Position(),
                          std::max(TemplateSize().width(), width() - nScrollWidth),
                          std::max(TemplateSize().height(), nClientHeight));
}

void CSorvantineDlg::OnVScroll(ScrollRequest request, int nPos)
{
    const std::optional<int> delta = m_scroll.Scroll(request, nPos);
    if (!delta)
        return;
    if (m_pScrollBar)
        m_pScrollBar->setValue(m_scroll.Position());
    Client()->move(Client()->x(), Client()->y() + *delta);
}

void CSorvantineDlg::InitSkins()
{
    SkinButton(kIdcApply, kIdbApplyNormal, kIdbApplyPressed, kIdbApplyHover, kIdbApplyDisabled);
    SkinButton(kIdcCancelEdit, kIdbCancelNormal, kIdbCancelPressed, kIdbCancelHover, kIdbCancelDisabled);
    SkinButton(kIdcResetAll, kIdbResetAllNormal, kIdbResetAllPressed, kIdbResetAllHover,
               kIdbResetAllDisabled);
    WhenCreated(kIdcResetAll, *this,
                [](QWidget& widget)
                {
                    if (auto* pResetAll = qobject_cast<CxSkinButton*>(&widget))
                        pResetAll->SetToolTipText(
                            platform::qt::FromWindows1252(LoadResString(kIdsResetAllTip)));
                });
    SkinButton(kIdcDecView, kIdbDecViewActive, kIdbDecViewActive, kIdbDecViewActive, kIdbDecViewActive);
    SkinButton(kIdcHexView, kIdbHexViewInactive, kIdbHexViewInactive, kIdbHexViewInactive,
               kIdbHexViewInactive);
}

void CSorvantineDlg::SetTitle(const std::string& strTitle)
{
    setWindowTitle(platform::qt::FromWindows1252(strTitle));
}

void CSorvantineDlg::OnCommand(int nId)
{
    const auto it = m_aCommands.find(nId);
    if (it == m_aCommands.end())
        return;
    CDeviceAccess::CCommandScope scope(*m_pDevice);
    const std::uint64_t nDialogs = platform::FileDialogsShown();
    it->second();
    // What was found follows the view, the table and the lists the command may have changed.
    if (m_pEditor)
        m_pEditor->RefreshFind();
    // A new table, or a file dialog closed: the window itself takes the focus again, wherever it
    // was before.
    if (nId == kCmdFileNew || nId == kCmdFileLoad || platform::FileDialogsShown() != nDialogs)
        FocusWindow();
}

void CSorvantineDlg::ComeForward()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    // A modal box or file dialog of the window stays above it and keeps the keyboard.
    if (QWidget* pModal = QApplication::activeModalWidget(); pModal != nullptr && pModal != this)
    {
        pModal->raise();
        pModal->activateWindow();
    }
    emit CameForward();
}

void CSorvantineDlg::FocusWindow()
{
    setFocus(Qt::OtherFocusReason);
}

void CSorvantineDlg::OnFindEnter()
{
    if (!m_pEditor)
        return;
    {
        CDeviceAccess::CCommandScope scope(*m_pDevice);
        if (!m_pEditor->SelectFirstFound())
            return;
    }
    for (int nId : CPanelWidgets::UserFieldOrder())
        if (QWidget* pField = CreatedItem(nId);
            pField != nullptr && pField->isVisible() && pField->isEnabled())
        {
            pField->setFocus(Qt::OtherFocusReason);
            return;
        }
    if (QWidget* pPicture = m_pPicture->FocusWidget(); pPicture != nullptr && pPicture->isVisible())
        pPicture->setFocus(Qt::OtherFocusReason);
}

std::vector<QWidget*> CSorvantineDlg::FocusChain() const
{
    std::vector<QWidget*> aChain;
    const auto add = [&aChain](QWidget* pWidget)
    {
        if (pWidget != nullptr)
            aChain.push_back(pWidget);
    };
    if (m_pPicture)
        add(m_pPicture->FocusWidget());
    add(CreatedItem(kIdcControlSelector));
    for (int nId : CPanelWidgets::UserFieldOrder())
        add(CreatedItem(nId));
    for (int nId : {kIdcApply, kIdcCancelEdit, kIdcDecView, kIdcHexView, kIdcResetAll})
        add(CreatedItem(nId));
    if (m_pPicture)
        for (int nTab = 1; nTab <= 3; ++nTab)
            add(m_pPicture->ViewTab(nTab));
    if (m_pFindBar)
    {
        add(m_pFindBar->Field());
        add(m_pFindBar->ModifiedToggle());
        add(m_pFindBar->ConflictsToggle());
    }
    return aChain;
}

bool CSorvantineDlg::focusNextPrevChild(bool bNext)
{
    // Tab goes through the window in one order, skipping what is hidden or disabled, and round
    // again. A control that hides while it has the focus gives it to the window itself, so that
    // the focus does not jump to a far corner of the window.
    QWidget* pFocus = focusWidget();
    if (pFocus != nullptr && pFocus != this && !pFocus->isVisible())
    {
        FocusWindow();
        // A control hidden and shown again within one command (the control selector, when its
        // choice switches the view) gets the focus back.
        QTimer::singleShot(0, this,
                           [this, pHidden = QPointer<QWidget>(pFocus)]
                           {
                               if (pHidden && pHidden->isVisible() && pHidden->isEnabled() &&
                                   focusWidget() == this)
                                   pHidden->setFocus(Qt::OtherFocusReason);
                           });
        return true;
    }
    const std::vector<QWidget*> aChain = FocusChain();
    const auto nCount = static_cast<std::ptrdiff_t>(aChain.size());
    if (nCount == 0)
        return true;
    const auto current = std::find(aChain.begin(), aChain.end(), pFocus);
    // From outside the chain (the window itself) Tab starts at its beginning, Shift+Tab at its end.
    std::ptrdiff_t nAt = current != aChain.end() ? current - aChain.begin() : (bNext ? nCount - 1 : 0);
    for (std::ptrdiff_t i = 0; i < nCount; ++i)
    {
        nAt = (nAt + (bNext ? 1 : nCount - 1)) % nCount;
        QWidget* pNext = aChain[static_cast<std::size_t>(nAt)];
        if (pNext != nullptr && pNext->isVisible() && pNext->isEnabled())
        {
            pNext->setFocus(bNext ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

bool CSorvantineDlg::FocusInUserField() const
{
    const QWidget* pFocus = focusWidget();
    for (int nId : CPanelWidgets::UserFieldOrder())
        if (pFocus != nullptr && pFocus == CreatedItem(nId))
            return true;
    return false;
}

void CSorvantineDlg::OnOK()
{
    // Enter on a focused button presses it, as Space does.
    if (auto* pButton = qobject_cast<QAbstractButton*>(focusWidget());
        pButton != nullptr && pButton->isEnabled())
    {
        pButton->click();
        return;
    }
    const QWidget* pApply = CreatedItem(kIdcApply);
    if (m_pEditor && FocusInUserField() && pApply != nullptr && pApply->isEnabled())
        OnCommand(kIdcApply);
}

void CSorvantineDlg::OnCancel()
{
    const QWidget* pCancel = CreatedItem(kIdcCancelEdit);
    if (m_pEditor && FocusInUserField() && pCancel != nullptr && pCancel->isEnabled() && pCancel->isVisible())
    {
        OnCommand(kIdcCancelEdit);
        return;
    }
    CloseRequest();
}

void CSorvantineDlg::OnClose()
{
    CloseRequest();
}

void CSorvantineDlg::CloseRequest()
{
    if (m_state.map.m_bMapOpen && m_state.map.m_bModified)
    {
        const platform::MessageBoxResult answer =
            platform::ShowMessageBox("Do you want to save a copy of your current midi map before exiting ?",
                                     "Sorvantine", platform::MessageBoxButtons::YesNoCancel);
        if (answer == platform::MessageBoxResult::Cancel)
            return;
        // A save that failed has said why; the window stays, so that the map is not lost. A
        // cancelled file dialog still closes.
        if (answer == platform::MessageBoxResult::Yes &&
            m_pMapFileCommands->Save() == CMapFileCommands::SaveResult::Failed)
            return;
    }
    EndDialog(0);
}

void CSorvantineDlg::OnHelpAbout()
{
    CAboutDlg dlg(this);
    dlg.DoModal();
}

void CSorvantineDlg::OnHelpManual()
{
    std::string strPath = platform::ExpandEnvironmentStrings("%ProgramFiles%");
    if (strPath.size() > 255)
        strPath.resize(255); // the expansion fills a 256-byte buffer
    strPath += kManualPath;
    const std::string strShown = platform::PlatformPath(strPath);
    std::error_code error;
    if (!std::filesystem::is_regular_file(platform::ToFileSystemPath(strPath), error))
    {
        platform::ShowMessageBox(
            "The manual cannot be opened: there is no file\n" + strShown +
                "\n\nCopy the manual to that place, or open it from wherever you keep it.",
            kCaption, platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning);
        return;
    }
    if (!platform::ShellOpen(strPath, true))
        platform::ShowMessageBox("The manual\n" + strShown +
                                     "\ncould not be opened: no program to show PDF files was found.\n\n"
                                     "Install a PDF viewer, or open the file with a program of your choice.",
                                 kCaption, platform::MessageBoxButtons::Ok,
                                 platform::MessageBoxIcon::Warning);
}

void CSorvantineDlg::OnFileNew()
{
    m_pMapCommands->New();
}

void CSorvantineDlg::OnFileReset()
{
    m_pMapCommands->Reset();
}

void CSorvantineDlg::OnFileLoad()
{
    m_pMapFileCommands->Load();
}

void CSorvantineDlg::OnFileSave()
{
    m_pMapFileCommands->Save();
}

void CSorvantineDlg::OnFileSaveAs()
{
    m_pMapFileCommands->SaveAs();
}

void CSorvantineDlg::OnResetAll()
{
    m_pMapCommands->Reset();
}

void CSorvantineDlg::OnEditUndo()
{
    if (m_pEditor)
        m_pEditor->History().Undo();
}

void CSorvantineDlg::OnEditRedo()
{
    if (m_pEditor)
        m_pEditor->History().Redo();
}

void CSorvantineDlg::UpdateEditItems()
{
    const CMappingHistory& history = m_pEditor->History();
    // A "&" of a file name is shown as it is, not taken for a key.
    const auto itemText = [](const std::string& strText)
    { return platform::qt::FromWindows1252(strText).replace(QLatin1Char('&'), QLatin1String("&&")); };
    if (QAction* pUndo = MenuItem(kCmdEditUndo))
    {
        pUndo->setText(itemText(history.UndoItemText()));
        pUndo->setEnabled(history.CanUndo());
    }
    if (QAction* pRedo = MenuItem(kCmdEditRedo))
    {
        pRedo->setText(itemText(history.RedoItemText()));
        pRedo->setEnabled(history.CanRedo());
    }
}

void CSorvantineDlg::OnViewAssignments()
{
    if (!m_pAssignments)
    {
        m_pAssignments = std::make_unique<CAssignmentsWindow>(this, m_pEditor->Assignments(),
                                                              [this](int nRow) { OnAssignmentChosen(nRow); });
        // The keys of the menus (save, undo and redo of the map, the manual...), the find field's
        // and Ctrl+Q work from the table too; Escape there closes the table alone.
        for (const auto& [nCommand, pAction] : m_aMenuItems)
            if (!pAction->shortcuts().isEmpty())
                m_pAssignments->addAction(pAction);
        AddWindowKeys(*m_pAssignments);
        m_pEditor->RefreshAssignments();
    }
    m_pAssignments->ShowBeside(*this);
}

void CSorvantineDlg::OnAssignmentChosen(int nRow)
{
    CDeviceAccess::CCommandScope scope(*m_pDevice);
    m_pEditor->SelectRow(nRow);
    m_pEditor->RefreshFind();
}

void CSorvantineDlg::OnFilePrint()
{
    m_pPictureExport->Print();
}

void CSorvantineDlg::OnFileCheatSheet()
{
    m_pCheatSheetExport->Export();
}

void CSorvantineDlg::EnableFileItems(bool bWithLoad)
{
    for (int nCommand : {kCmdFileSave, kCmdFileSaveAs, kCmdFilePrint, kCmdFileCheatSheet, kCmdFileReset})
        if (QAction* pItem = MenuItem(nCommand))
            pItem->setEnabled(true);
    if (bWithLoad)
        if (QAction* pItem = MenuItem(kCmdFileLoad))
            pItem->setEnabled(true);
}

void CSorvantineDlg::OnOptionsLearn()
{
    if (m_pLearn)
        m_pLearn->OnLearn();
}
