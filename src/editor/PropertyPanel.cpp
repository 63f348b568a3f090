#include "editor/PropertyPanel.h"

#include "editor/ControlCaption.h"
#include "editor/MappingHistory.h"
#include "editor/PanelFields.h"

#include "device/DeviceMessages.h"
#include "model/MidiText.h"
#include "model/ModelTables.h"
#include "platform/MessageBox.h"
#include "res/ResourceIds.h"
#include "res/StringTable.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace
{

constexpr const char* kCaption = "Sorvantine";
constexpr const char* kConflictQuestion =
    "You are trying to map a MIDI control already assigned:\nPress 'Apply' if you want to continue anyway\n"
    "Press 'Cancel' if you want to stop";
constexpr const char* kConflictCaption = "Midi Mapping Conflict";

// Follows "Your Settings" while the shown control's mapping is unknown.
constexpr const char* kUnknownSuffix = " (unknown)";

constexpr int kNameLimit = 18;
constexpr int kMessageLimit = 5;
constexpr int kDataLimit = 5;
constexpr int kDecimalValueLimit = 3;
constexpr int kHexValueLimit = 2;
// Belvik state switches are the last five "Button" rows.
constexpr int kStateSwitches = 5;

// The eight Your Settings fields that the enabling table switches.
constexpr std::array kUserFields = {kIdcUserName,       kIdcUserMidi,        kIdcUserMsgType, kIdcUserData1,
                                    kIdcUserFirstValue, kIdcUserSecondValue, kIdcUserCwSlow,  kIdcUserCwFast};
constexpr std::array kValueFields = {kIdcUserFirstValue, kIdcUserSecondValue, kIdcUserCwSlow, kIdcUserCwFast};
constexpr std::array kJogOnly = {kIdcCaptionCwSlow, kIdcFactoryCwSlow, kIdcCaptionCwFast,
                                 kIdcFactoryCwFast, kIdcUserCwSlow,    kIdcUserCwFast};
// What ShowPanel shows for every kind (the message widgets are the user column's).
constexpr std::array kShownForEveryKind = {
    kIdcCaptionReference,  kIdcCaptionName,        kIdcCaptionType,        kIdcCaptionDirection,
    kIdcCaptionMidi,       kIdcCaptionFirstValue,  kIdcCaptionSecondValue, kIdcControlSelector,
    kIdcReferenceText,     kIdcFactoryName,        kIdcUserName,           kIdcFactoryType,
    kIdcUserType,          kIdcFactoryDirection,   kIdcUserDirection,      kIdcFactoryMidi,
    kIdcFactoryFirstValue, kIdcFactorySecondValue, kIdcUserFirstValue,     kIdcUserSecondValue,
    kIdcHeaderFactory,     kIdcHeaderUser};
constexpr std::array kPanelButtons = {kIdcApply, kIdcCancelEdit, kIdcResetAll, kIdcDecView, kIdcHexView};

// Caption string IDs by kind: direction row, first value, second value.
struct KindCaptions
{
    ControlKind kind;
    int nDirection;
    int nFirstValue;
    int nSecondValue;
};
constexpr KindCaptions kKindCaptions[] = {
    {ControlKind::Button, kIdsDirection, kIdsReleased, kIdsPressed},
    {ControlKind::Pot, kIdsControl, kIdsFullClockwise, kIdsFullCounterClockwise},
    {ControlKind::Fader, kIdsDirection, kIdsFullDownLeft, kIdsFullUpRight},
    {ControlKind::Jog, kIdsControl, kIdsCounterClockwiseSlow, kIdsCounterClockwiseFast},
    {ControlKind::Led, kIdsDirection, kIdsOff, kIdsOn},
};

bool IsNoteType(const std::string& strType)
{
    return strType == "Note Off" || strType == "Note On" || strType == "Polyphonic Aftertouch";
}

bool AllDigits(const std::string& strText)
{
    return std::all_of(strText.begin(), strText.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Lower(std::string strText)
{
    for (char& c : strText)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return strText;
}

// The two-digit number of a selector entry taken from the characters at the given distances
// from its end (1 is the last character).
int EntryNumber(const std::string& strEntry, std::size_t nFirstFromEnd, std::size_t nSecondFromEnd)
{
    if (strEntry.size() < nFirstFromEnd)
        return -1;
    const std::string strDigits{strEntry[strEntry.size() - nFirstFromEnd],
                                strEntry[strEntry.size() - nSecondFromEnd]};
    if (!AllDigits(strDigits))
        return -1;
    return std::atoi(strDigits.c_str());
}

bool Contains(const std::string& strText, const std::string& strPart)
{
    return strText.find(strPart) != std::string::npos;
}

} // namespace

CPropertyPanel::CPropertyPanel(CMapState& map, const IDeviceInUse& device, IPanelView& view,
                               IPictureView& picture, CMarkerLists& markers, IShell& shell,
                               DeviceIoOpener opener)
    : m_map(map), m_inUse(device), m_view(view), m_picture(picture), m_markers(markers), m_shell(shell),
      m_opener(std::move(opener))
{
}

void CPropertyPanel::PrepareForMap()
{
    m_view.SetListEntries(kIdcControlSelector, m_map.SelectorTexts(m_inUse.Position()));
    m_view.SetListSelection(kIdcControlSelector, 0);
    std::vector<std::string> aTypes;
    for (const char* pszType : MessageTypeListTexts())
        aTypes.emplace_back(pszType);
    m_view.SetListEntries(kIdcUserMsgType, aTypes);
    m_view.SetLimit(kIdcUserName, kNameLimit);
    m_view.SetLimit(kIdcUserMidi, kMessageLimit);
    m_view.SetLimit(kIdcUserData1, kDataLimit);
    for (int nId : kValueFields)
        m_view.SetLimit(nId, m_map.m_bDecimalView ? kDecimalValueLimit : kHexValueLimit);
    m_panelState.m_nViewTab = 1;
}

int CPropertyPanel::ShownRow() const
{
    const std::optional<ControlSelection> shown = m_panelState.Shown();
    if (!shown)
        return -1;
    const int nRow = m_map.RowOfSelection(*shown);
    return nRow >= 0 && nRow < static_cast<int>(m_map.m_aControls.size()) ? nRow : -1;
}

bool CPropertyPanel::IsLocked(ControlKind kind, int nNumber) const
{
    if (m_map.m_nModel != 1)
        return false;
    if (kind == ControlKind::Button)
        return nNumber == 1 || nNumber == 4 || nNumber == 5;
    if (kind == ControlKind::Led)
        return nNumber == 10 || nNumber == 11 || nNumber == 59 || nNumber == 60;
    return false;
}

void CPropertyPanel::SetApplyEnabled(bool bEnabled)
{
    m_view.Enable(kIdcApply, bEnabled);
    m_view.Enable(kIdcCancelEdit, bEnabled);
}

bool CPropertyPanel::ApplyEnabled() const
{
    return m_view.IsEnabled(kIdcApply);
}

void CPropertyPanel::SelectControl(ControlKind kind, int nNumber)
{
    PanelState& panel = m_panelState;
    CMapState& map = m_map;
    if (!m_inUse.IsAttached())
        return;
    if (kind == ControlKind::Button && (panel.m_nViewTab == 2 || panel.m_nViewTab == 3))
    {
        const int nHalf = map.m_nLedCount / 2;
        const int nFirst = panel.m_nViewTab == 2 ? 0 : nHalf;
        const int nEnd = std::min(panel.m_nViewTab == 2 ? nHalf : map.m_nLedCount,
                                  static_cast<int>(map.m_aLedButtons.size()));
        for (int i = nFirst; i < nEnd; ++i)
        {
            if (map.m_aLedButtons[static_cast<std::size_t>(i)] == nNumber)
            {
                SelectControl(ControlKind::Led, i + 1);
                return;
            }
        }
        return;
    }
    if (kind != ControlKind::Button && kind != ControlKind::Led && panel.m_nViewTab != 1)
        return;
    const int nRow = map.RowOfSelection(kind, nNumber);
    if (nRow < 0 || nRow >= static_cast<int>(map.m_aControls.size()))
        return;

    panel.m_bUpdatingPanel = true;
    const bool bSame = panel.HasControl() && panel.ShowsKind(kind) && panel.m_nCurNumber == nNumber;
    if (!bSame)
    {
        if (panel.HasControl())
            m_markers.RedrawByLists(panel.CurKind(), panel.m_nCurNumber);
        m_picture.MarkSelected(kind, nNumber);
        FillFactoryColumn(kind, nNumber, false);
        SyncControlSelector(kind, nNumber);
        FillUserColumn(kind, nNumber);
        ShowPanel(kind);
        panel.Show({kind, nNumber});
    }

    if (const auto learnt = m_pLearnt ? m_pLearnt->TakeLearntMessage() : std::nullopt)
    {
        // A press and its release fill the press's message and both values.
        const std::string& strMidi = learnt->strMidi;
        if (map.m_bDecimalView)
        {
            const auto type = MatchMessageTypeUpper(strMidi);
            m_view.SetListSelection(kIdcUserMsgType, type ? *type : -1);
            const std::size_t nBlank = strMidi.rfind(' ');
            m_view.SetText(kIdcUserData1, nBlank == std::string::npos ? strMidi : strMidi.substr(nBlank + 1));
        }
        else
        {
            m_view.SetText(kIdcUserMidi, Lower(strMidi));
        }
        if (learnt->bPressRelease)
        {
            m_view.SetText(kIdcUserFirstValue, Lower(learnt->strReleased));
            m_view.SetText(kIdcUserSecondValue, Lower(learnt->strPressed));
        }
        SetApplyEnabled(true);
    }
    panel.m_bUpdatingPanel = false;
    map.m_strLastEvent.clear();
}

void CPropertyPanel::FillFactoryColumn(ControlKind kind, int nNumber, bool bValuesOnly)
{
    const int nRow = m_map.RowOfSelection(kind, nNumber);
    if (nRow < 0 || nRow >= static_cast<int>(m_map.m_aControls.size()))
        return;
    const Control& control = m_map.m_aControls[static_cast<std::size_t>(nRow)];
    for (int nId : {kIdcDecView, kIdcHexView})
        if (!m_view.IsShown(nId))
            m_view.Show(nId, true);

    if (!m_panelState.ShowsKind(kind))
    {
        m_view.SetText(kIdcHeaderFactory, LoadResString(kIdsFactorySettings));
        m_view.SetText(kIdcHeaderUser, LoadResString(kIdsYourSettings));
        m_view.SetText(kIdcCaptionReference, LoadResString(kIdsReference));
        m_view.SetText(kIdcCaptionName, LoadResString(kIdsName));
        m_view.SetText(kIdcCaptionType, LoadResString(kIdsType));
        m_view.SetText(kIdcCaptionMidi, LoadResString(kIdsMidi));
        for (const KindCaptions& captions : kKindCaptions)
        {
            if (kind != captions.kind)
                continue;
            m_view.SetText(kIdcCaptionDirection, LoadResString(captions.nDirection));
            m_view.SetText(kIdcCaptionFirstValue, LoadResString(captions.nFirstValue));
            m_view.SetText(kIdcCaptionSecondValue, LoadResString(captions.nSecondValue));
        }
        if (kind == ControlKind::Jog)
        {
            m_view.SetText(kIdcCaptionCwSlow, LoadResString(kIdsClockwiseSlow));
            m_view.SetText(kIdcCaptionCwFast, LoadResString(kIdsClockwiseFast));
        }
    }
    if (!bValuesOnly)
    {
        m_view.SetText(kIdcReferenceText, control.m_strReference);
        m_view.SetText(kIdcFactoryName, control.m_strName);
        m_view.SetText(kIdcFactoryType, control.m_strType);
        m_view.SetText(kIdcUserType, control.m_strType);
        m_view.SetText(kIdcFactoryDirection, control.m_strDirection);
        m_view.SetText(kIdcUserDirection, control.m_strDirection);
    }
    m_view.SetText(kIdcFactoryMidi, m_map.m_bDecimalView ? control.m_strMsgType + " " + control.m_strData1
                                                         : control.m_strMidi);
    m_view.SetText(kIdcFactoryFirstValue, control.m_strReleased);
    m_view.SetText(kIdcFactorySecondValue, control.m_strPressed);
    if (kind == ControlKind::Jog)
    {
        m_view.SetText(kIdcFactoryCwSlow, control.m_strCwSlow);
        m_view.SetText(kIdcFactoryCwFast, control.m_strCwFast);
    }
}

void CPropertyPanel::FillUserColumn(ControlKind kind, int nNumber)
{
    const int nRow = m_map.RowOfSelection(kind, nNumber);
    if (nRow < 0 || nRow >= static_cast<int>(m_map.m_aControls.size()))
        return;
    const Control& control = m_map.m_aControls[static_cast<std::size_t>(nRow)];
    m_panelState.m_bSuppressEditNotify = true;

    const bool bValuesFixed =
        kind == ControlKind::Pot || kind == ControlKind::Fader || kind == ControlKind::Jog;
    const bool bLocked = IsLocked(kind, nNumber);
    for (int nId : kUserFields)
    {
        const bool bValue = std::find(kValueFields.begin(), kValueFields.end(), nId) != kValueFields.end();
        m_view.Enable(nId, !bLocked && !(bValue && bValuesFixed));
    }

    ShowUserHeader(control);
    m_view.SetText(kIdcUserName, control.m_strUserName);
    if (m_map.m_bDecimalView)
    {
        m_view.Show(kIdcUserMidi, false);
        m_view.SetText(kIdcUserData1, control.m_strUserData1);
        m_view.SetListSelection(kIdcUserMsgType, MessageTypeIndex(control.m_strUserMsgType));
    }
    else
    {
        m_view.SetText(kIdcUserMidi, control.m_strUserMidi);
        m_view.SetLimit(kIdcUserMidi, kMessageLimit);
    }
    ShowMessageWidgets();
    const bool bJog = kind == ControlKind::Jog;
    m_view.SetText(kIdcUserFirstValue, control.m_strUserReleased);
    m_view.SetText(kIdcUserSecondValue, control.m_strUserPressed);
    m_view.SetText(kIdcUserCwSlow, bJog ? control.m_strUserCwSlow : std::string());
    m_view.SetText(kIdcUserCwFast, bJog ? control.m_strUserCwFast : std::string());
}

void CPropertyPanel::ShowUserHeader(const Control& control)
{
    // A row whose mapping could not be read says so above its empty message and values.
    const std::string strHeader = LoadResString(kIdsYourSettings);
    m_view.SetText(kIdcHeaderUser, control.m_bMappingUnknown ? strHeader + kUnknownSuffix : strHeader);
}

void CPropertyPanel::ShowMessageWidgets()
{
    const bool bDecimal = m_map.m_bDecimalView;
    m_view.Show(kIdcUserMidi, !bDecimal);
    m_view.Show(kIdcUserMsgType, bDecimal);
    m_view.Show(kIdcUserData1, bDecimal);
}

void CPropertyPanel::ShowPanel(ControlKind kind)
{
    SetApplyEnabled(false);
    for (int nId : kPanelButtons)
        if (!m_view.IsShown(nId))
            m_view.Show(nId, true);
    const bool bJog = kind == ControlKind::Jog;
    m_view.Show(kIdcPanelPicture, !bJog);
    m_view.Show(kIdcPanelJogPicture, bJog);
    for (int nId : kShownForEveryKind)
        m_view.Show(nId, true);
    for (int nId : kJogOnly)
        m_view.Show(nId, bJog);
}

void CPropertyPanel::HidePanel()
{
    SetApplyEnabled(false);
    for (int nId : kPanelButtons)
        m_view.Show(nId, false);
    m_view.Show(kIdcPanelPicture, false);
    m_view.Show(kIdcPanelJogPicture, false);
    for (int nId : kShownForEveryKind)
        m_view.Show(nId, false);
    for (int nId : kJogOnly)
        m_view.Show(nId, false);
    for (int nId : {kIdcUserMidi, kIdcUserMsgType, kIdcUserData1})
        m_view.Show(nId, false);
}

void CPropertyPanel::SyncControlSelector(ControlKind kind, int nNumber)
{
    const CMapState& map = m_map;
    const int nCount = m_view.ListCount(kIdcControlSelector);
    for (int i = 0; i < nCount; ++i)
    {
        const std::string strEntry = m_view.ListEntry(kIdcControlSelector, i);
        const int nEntry =
            Contains(strEntry, "-") ? EntryNumber(strEntry, 6, 5) : EntryNumber(strEntry, 2, 1);
        bool bMatch = false;
        if (kind == ControlKind::Pot)
        {
            const std::size_t nLength = m_inUse.Position().nCount == 1 ? 3 : 7;
            bMatch = Contains(strEntry, "P") && nEntry == nNumber && strEntry.size() == nLength;
        }
        else if (kind == ControlKind::Button && map.m_nModel == 1 &&
                 nNumber > map.m_nButtonCount - kStateSwitches)
        {
            bMatch = Contains(strEntry, "State") && nEntry == nNumber - map.m_nButtonCount + kStateSwitches;
        }
        else if (kind == ControlKind::Led)
        {
            const int nRow = map.m_nFirstLed + nNumber - 1;
            bMatch = nRow >= 0 && nRow < static_cast<int>(map.m_aControls.size()) &&
                     Contains(strEntry, map.m_aControls[static_cast<std::size_t>(nRow)].m_strReference);
        }
        else
        {
            bMatch = Contains(strEntry, KindText(kind)) && nEntry == nNumber;
        }
        if (bMatch)
        {
            m_view.SetListSelection(kIdcControlSelector, i);
            return;
        }
    }
    // A control the find field's matches leave out (touched on the device, or clicked in the
    // picture) joins the list in its row's place, so that the box shows what the panel edits.
    const int nRow = map.RowOfSelection(kind, nNumber);
    const std::vector<std::string> aAll = map.SelectorTexts(m_inUse.Position());
    if (nRow < 0 || nRow >= static_cast<int>(aAll.size()))
    {
        m_view.SetListSelection(kIdcControlSelector, nCount);
        return;
    }
    std::vector<std::string> aEntries;
    int nAt = -1;
    for (int i = 0, nAllRow = 0; i < nCount; ++i)
    {
        aEntries.push_back(m_view.ListEntry(kIdcControlSelector, i));
        if (aEntries.back() == aAll[static_cast<std::size_t>(nRow)])
        {
            m_view.SetListSelection(kIdcControlSelector, i);
            return;
        }
        while (nAllRow < static_cast<int>(aAll.size()) &&
               aAll[static_cast<std::size_t>(nAllRow)] != aEntries.back())
            ++nAllRow;
        if (nAt < 0 && nAllRow > nRow)
            nAt = i;
    }
    if (nAt < 0)
        nAt = nCount;
    aEntries.insert(aEntries.begin() + nAt, aAll[static_cast<std::size_t>(nRow)]);
    m_view.SetListEntries(kIdcControlSelector, aEntries);
    m_view.SetListSelection(kIdcControlSelector, nAt);
}

void CPropertyPanel::OnControlSelectorChange()
{
    const int nSelected = m_view.ListSelection(kIdcControlSelector);
    if (nSelected < 0)
        return;
    const std::string strEntry = m_view.ListEntry(kIdcControlSelector, nSelected);
    const CMapState& map = m_map;
    const int n = m_inUse.Position().nCount == 1 ? EntryNumber(strEntry, 2, 1) : EntryNumber(strEntry, 6, 5);
    if (n < 0)
        return;
    if (Contains(strEntry, "Button"))
    {
        OnViewButtons();
        SelectControl(ControlKind::Button, n);
    }
    if (Contains(strEntry, "State"))
    {
        OnViewButtons();
        SelectControl(ControlKind::Button, map.m_nButtonCount + n - kStateSwitches);
    }
    if (Contains(strEntry, "P") && strEntry.size() <= 7)
    {
        OnViewButtons();
        SelectControl(ControlKind::Pot, n);
    }
    if (Contains(strEntry, "Fader"))
    {
        OnViewButtons();
        SelectControl(ControlKind::Fader, n);
    }
    if (Contains(strEntry, "J"))
    {
        OnViewButtons();
        SelectControl(ControlKind::Jog, n);
    }
    if (Contains(strEntry, "LED"))
    {
        if (n > map.m_nLedCount / 2)
            OnViewBlinkingLeds();
        else
            OnViewLeds();
        const int nLed = FindLedRow(n);
        if (nLed > 0)
            SelectControl(ControlKind::Led, nLed);
    }
}

int CPropertyPanel::FindLedRow(int n) const
{
    char szText[16];
    std::snprintf(szText, sizeof(szText), "LED %02d", n);
    const CMapState& map = m_map;
    for (int nRow = map.m_nFirstLed; nRow < static_cast<int>(map.m_aControls.size()); ++nRow)
        if (Contains(map.m_aControls[static_cast<std::size_t>(nRow)].m_strReference, szText))
            return nRow - map.m_nFirstLed + 1;
    return 0;
}

void CPropertyPanel::RedrawNonLeds(bool bByLists)
{
    const CMapState& map = m_map;
    const struct
    {
        ControlKind kind;
        int nCount;
    } aKinds[] = {{ControlKind::Button, map.m_nButtonCount},
                  {ControlKind::Pot, map.m_nPotCount},
                  {ControlKind::Fader, map.m_nFaderCount},
                  {ControlKind::Jog, map.m_nJogCount}};
    for (const auto& kind : aKinds)
        for (int n = 1; n <= kind.nCount; ++n)
        {
            if (!bByLists)
            {
                m_picture.MarkNormal(kind.kind, n);
                continue;
            }
            // Back in the Buttons view only the listed controls are drawn again: a plain one
            // already shows its plain look.
            const int nRow = map.RowOfSelection(kind.kind, n);
            if (m_markers.IsConflictRow(nRow))
                m_picture.MarkConflict(kind.kind, n);
            else if (m_markers.IsModifiedRow(nRow))
                m_picture.MarkModified(kind.kind, n);
        }
}

void CPropertyPanel::RedrawViewHalf(int nTab, bool bByLists)
{
    const int nHalf = m_map.m_nLedCount / 2;
    const int nFirst = nTab == 2 ? 1 : nHalf + 1;
    const int nLast = nTab == 2 ? nHalf : m_map.m_nLedCount;
    for (int n = nFirst; n <= nLast; ++n)
    {
        const int nRow = m_map.RowOfSelection(ControlKind::Led, n);
        if (!bByLists)
            m_picture.MarkNormal(ControlKind::Led, n);
        else if (m_markers.IsConflictRow(nRow))
            m_picture.MarkConflict(ControlKind::Led, n);
        else if (m_markers.IsModifiedRow(nRow))
            m_picture.MarkModified(ControlKind::Led, n);
    }
}

void CPropertyPanel::LeaveView()
{
    m_panelState.Clear();
    m_map.m_strLastEvent.clear();
    HidePanel();
}

void CPropertyPanel::OnViewButtons()
{
    PanelState& panel = m_panelState;
    if (panel.m_nViewTab == 1)
        return;
    m_picture.ShowViewTab(1);
    RedrawNonLeds(true);
    RedrawViewHalf(panel.m_nViewTab, false);
    panel.m_nViewTab = 1;
    LeaveView();
}

void CPropertyPanel::OnViewLeds()
{
    PanelState& panel = m_panelState;
    if (panel.m_nViewTab == 2)
        return;
    m_picture.ShowViewTab(2);
    if (panel.m_nViewTab == 3)
        RedrawViewHalf(3, false);
    else
        RedrawNonLeds(false);
    panel.m_nViewTab = 2;
    RedrawViewHalf(2, true);
    LeaveView();
}

void CPropertyPanel::OnViewBlinkingLeds()
{
    PanelState& panel = m_panelState;
    if (panel.m_nViewTab == 3)
        return;
    m_picture.ShowViewTab(3);
    if (panel.m_nViewTab == 2)
        RedrawViewHalf(2, false);
    else
        RedrawNonLeds(false);
    panel.m_nViewTab = 3;
    RedrawViewHalf(3, true);
    LeaveView();
}

void CPropertyPanel::OnMsgTypeChange()
{
    const int nSelected = m_view.ListSelection(kIdcUserMsgType);
    const std::string strType = nSelected >= 0 ? m_view.ListEntry(kIdcUserMsgType, nSelected) : std::string();
    if (strType.empty())
        return;
    const std::string strData = m_view.Text(kIdcUserData1);
    if (IsNoteType(strType))
    {
        // Leading zeros are digits like any other: "0060" is the note 60.
        if (AllDigits(strData))
        {
            const long nValue = strData.empty() ? 0 : std::strtol(strData.c_str(), nullptr, 10);
            if (nValue <= 127)
                m_view.SetText(kIdcUserData1, NoteNames()[static_cast<std::size_t>(nValue)]);
        }
    }
    else if (!AllDigits(strData))
    {
        const int nNote = FindNoteNumber(strData);
        if (nNote >= 0)
            m_view.SetText(kIdcUserData1, std::to_string(nNote));
    }
    if (!m_panelState.m_bUpdatingPanel && !ApplyEnabled())
        SetApplyEnabled(true);
}

void CPropertyPanel::OnEditUpdate(int nId)
{
    PanelState& panel = m_panelState;
    if (nId == kIdcUserName)
    {
        if (panel.m_bSuppressEditNotify)
            panel.m_bSuppressEditNotify = false;
        else
            SetApplyEnabled(true);
        return;
    }
    if (nId == kIdcUserData1)
    {
        if (!panel.m_bUpdatingPanel && !ApplyEnabled())
            SetApplyEnabled(true);
        return;
    }
    if (nId == kIdcUserMidi || std::find(kValueFields.begin(), kValueFields.end(), nId) != kValueFields.end())
    {
        if (panel.m_bSuppressEditNotify)
            panel.m_bSuppressEditNotify = false;
        else if (!panel.m_bUpdatingPanel)
            SetApplyEnabled(true);
    }
}

void CPropertyPanel::OnValueFocus(int nId)
{
    if ((nId != kIdcUserFirstValue && nId != kIdcUserSecondValue) || !m_pLearnt)
        return;
    const std::string strValue = m_pLearnt->LearntValue(nId == kIdcUserFirstValue);
    if (strValue.empty())
        return;
    m_view.SetText(nId, Lower(strValue));
    SetApplyEnabled(true);
}

PanelFields CPropertyPanel::ReadFields() const
{
    PanelFields fields;
    fields.strName = m_view.Text(kIdcUserName);
    fields.strUnstorable = m_view.UnrepresentableCharacter(kIdcUserName);
    fields.strMidi = m_view.Text(kIdcUserMidi);
    const int nType = m_view.ListSelection(kIdcUserMsgType);
    fields.strMsgType = nType >= 0 ? m_view.ListEntry(kIdcUserMsgType, nType) : std::string();
    fields.strData1 = m_view.Text(kIdcUserData1);
    fields.strFirstValue = m_view.Text(kIdcUserFirstValue);
    fields.strSecondValue = m_view.Text(kIdcUserSecondValue);
    fields.strCwSlow = m_view.Text(kIdcUserCwSlow);
    fields.strCwFast = m_view.Text(kIdcUserCwFast);
    return fields;
}

bool CPropertyPanel::ComposeFields(PanelFields& fields, const std::string& strOldMidi)
{
    PanelCheck composed = ComposePanelMessage(fields, strOldMidi);
    if (!composed.Passed())
    {
        platform::ShowMessageBox(composed.strError, "");
        return false;
    }
    if (composed.fields.strData1 != fields.strData1)
        m_view.SetText(kIdcUserData1, composed.fields.strData1);
    m_view.SetText(kIdcUserMidi, composed.fields.strMidi);
    fields = std::move(composed.fields);
    return true;
}

bool CPropertyPanel::CheckFields(PanelFields& fields)
{
    PanelCheck check =
        CheckPanelFields(fields, m_panelState.ShowsKind(ControlKind::Jog), m_map.m_bDecimalView);
    // What the check completed goes into the fields before its message.
    if (check.fields.strMidi != fields.strMidi)
        m_view.SetText(kIdcUserMidi, check.fields.strMidi);
    for (const auto& [nId, pValue] : {std::pair{kIdcUserFirstValue, &PanelFields::strFirstValue},
                                      std::pair{kIdcUserSecondValue, &PanelFields::strSecondValue},
                                      std::pair{kIdcUserCwSlow, &PanelFields::strCwSlow},
                                      std::pair{kIdcUserCwFast, &PanelFields::strCwFast}})
    {
        if (check.fields.*pValue == fields.*pValue)
            continue;
        m_view.SetText(nId, check.fields.*pValue);
        m_view.ProcessPending();
    }
    fields = std::move(check.fields);
    if (check.Passed())
        return true;
    if (check.nFocusId != 0)
        m_view.Focus(check.nFocusId);
    platform::ShowMessageBox(check.strError, "");
    return false;
}

bool CPropertyPanel::ValidatePanel()
{
    PanelFields fields = ReadFields();
    return CheckFields(fields);
}

bool CPropertyPanel::ConfirmConflict(const ControlSelection& partner)
{
    m_markers.PromptConflict(partner);
    if (platform::ShowMessageBox(kConflictQuestion, kConflictCaption,
                                 platform::MessageBoxButtons::OkCancel) == platform::MessageBoxResult::Ok)
        return true;
    m_markers.EndConflictPrompt(partner);
    return false;
}

bool CPropertyPanel::WriteFields(int nRow, const PanelFields& fields, const Control& before)
{
    CMapState& map = m_map;
    const bool bUnchanged = fields.strMidi == before.m_strUserMidi;
    if (m_pHistory)
        m_pHistory->Begin("Apply " + ControlCaption(map, nRow), nRow);
    if (!bUnchanged)
        m_markers.LeaveConflictGroup();
    // Only the messages that change go to the driver.
    std::optional<std::uint32_t> pressed;
    std::optional<std::uint32_t> released;
    if (!bUnchanged || fields.strFirstValue != before.m_strUserReleased)
        released = PackMessage(fields.strMidi, fields.strFirstValue, map.m_bDecimalView);
    if (!bUnchanged || fields.strSecondValue != before.m_strUserPressed)
        pressed = PackMessage(fields.strMidi, fields.strSecondValue, map.m_bDecimalView);
    const WriteReadBackResult result =
        WriteAndReadBack(map, m_inUse.Link(), nRow, pressed, released, m_opener);
    if (result != WriteReadBackResult::Success && result != WriteReadBackResult::NothingToWrite)
        return false;
    StorePanelFields(map.m_aControls[static_cast<std::size_t>(nRow)], fields,
                     m_panelState.ShowsKind(ControlKind::Jog), map.m_bDecimalView);
    return true;
}

void CPropertyPanel::OnApply()
{
    const int nRow = ShownRow();
    if (nRow < 0)
        return;
    const Control before = m_map.m_aControls[static_cast<std::size_t>(nRow)];
    PanelFields fields = ReadFields();
    if (m_map.m_bDecimalView && !ComposeFields(fields, before.m_strUserMidi))
        return;
    // The conflict question comes even after a refused field, whose message came first.
    const bool bValid = CheckFields(fields);
    const bool bUnchanged = fields.strMidi == before.m_strUserMidi;
    const auto partner = bUnchanged ? std::nullopt : m_markers.FindMidiConflict(fields.strMidi);
    if ((partner && !ConfirmConflict(*partner)) || !bValid)
        return;
    if (!m_inUse.IsAttached())
    {
        // Nothing may reach another device; the fields stay for an Apply once it is back.
        platform::ShowMessageBox(DeviceNotConnectedMessage(m_inUse.Label()), kCaption);
        return;
    }
    ShowApplied(nRow, WriteFields(nRow, fields, before), before, !bUnchanged, partner);
    if (m_pHistory)
        m_pHistory->Commit();
}

void CPropertyPanel::ShowApplied(int nRow, bool bWritten, const Control& before, bool bLeftGroup,
                                 const std::optional<ControlSelection>& partner)
{
    const Control& now = m_map.m_aControls[static_cast<std::size_t>(nRow)];
    if (bWritten)
    {
        ShowUserHeader(now);
        m_markers.ListApplied(partner);
    }
    else
    {
        // A failed read-back is a failure too: what the driver holds is not what was typed. The
        // row shows what it holds, and the panel and the lists follow the row.
        platform::ShowMessageBox(MappingFailedText(now), kCaption);
        m_markers.ListAfterFailedWrite(before, bLeftGroup);
        OnCancelEdit();
        m_markers.ShowAfterFailedWrite(partner);
    }
    SetApplyEnabled(false);
    m_map.m_bModified = true;
    if (!m_map.m_strMapName.empty())
        m_shell.SetTitle("Sorvantine - " + m_map.m_strMapName + "*");
}

void CPropertyPanel::OnCancelEdit()
{
    const PanelState& panel = m_panelState;
    if (!panel.HasControl())
        return;
    FillUserColumn(panel.CurKind(), panel.m_nCurNumber);
    if (m_markers.IsModifiedRow(ShownRow()))
        m_picture.MarkModified(panel.CurKind(), panel.m_nCurNumber);
    else
        m_picture.MarkSelected(panel.CurKind(), panel.m_nCurNumber);
    SetApplyEnabled(false);
}

void CPropertyPanel::ConvertValues(std::string (*convert)(const std::string&))
{
    for (Control& control : m_map.m_aControls)
        ConvertValueTexts(control, convert);
    const PanelState& panel = m_panelState;
    FillFactoryColumn(panel.CurKind(), panel.m_nCurNumber, true);
}

void CPropertyPanel::ClearLearntTexts()
{
    if (m_pLearnt)
        m_pLearnt->ClearLearntTexts();
}

void CPropertyPanel::OnDecView()
{
    CMapState& map = m_map;
    PanelState& panel = m_panelState;
    // The view buttons show only with a control in the panel, whose fields the switch checks.
    if (map.m_bDecimalView || ShownRow() < 0)
        return;
    panel.m_bUpdatingPanel = true;
    if (!ValidatePanel())
    {
        panel.m_bUpdatingPanel = false;
        return;
    }
    map.m_bDecimalView = true;
    m_view.SetButtonBitmap(kIdcDecView, kIdbDecViewActive);
    m_view.SetButtonBitmap(kIdcHexView, kIdbHexViewInactive);
    const bool bApplyWasEnabled = ApplyEnabled();
    // Records and factory column first, then the fields in the new notation.
    ConvertValues(&HexValueToDecimal);
    // The limit follows the texts, which a smaller limit would cut.
    for (int nId : kValueFields)
    {
        const std::string strValue = m_view.Text(nId);
        if (!strValue.empty())
            m_view.SetText(nId, HexValueToDecimal(strValue));
        m_view.SetLimit(nId, kDecimalValueLimit);
    }
    const std::string strMidi = m_view.Text(kIdcUserMidi);
    m_view.Show(kIdcUserMidi, false);
    const MessageTypeAndData1 message = TypeAndData1Of(strMidi);
    m_view.SetListSelection(kIdcUserMsgType, MessageTypeIndex(message.strMsgType));
    m_view.SetText(kIdcUserData1, message.strData1);
    m_view.Show(kIdcUserData1, true);
    m_view.Show(kIdcUserMsgType, true);
    ClearLearntTexts();
    if (!bApplyWasEnabled)
        SetApplyEnabled(false);
    panel.m_bUpdatingPanel = false;
}

void CPropertyPanel::OnHexView()
{
    CMapState& map = m_map;
    PanelState& panel = m_panelState;
    const int nRow = ShownRow();
    if (!map.m_bDecimalView || nRow < 0)
        return;
    panel.m_bUpdatingPanel = true;
    const bool bApplyWasEnabled = ApplyEnabled();
    PanelFields fields = ReadFields();
    if (!ComposeFields(fields, map.m_aControls[static_cast<std::size_t>(nRow)].m_strUserMidi))
    {
        panel.m_bUpdatingPanel = false;
        return;
    }
    if (!CheckFields(fields))
    {
        panel.m_bUpdatingPanel = false;
        return;
    }
    map.m_bDecimalView = false;
    m_view.SetButtonBitmap(kIdcHexView, kIdbHexViewActive);
    m_view.SetButtonBitmap(kIdcDecView, kIdbDecViewInactive);
    ConvertValues(&DecimalValueToHex);
    for (int nId : kValueFields)
    {
        m_view.SetText(nId, DecimalValueToHex(m_view.Text(nId)));
        m_view.SetLimit(nId, kHexValueLimit);
    }
    ClearLearntTexts();
    m_view.Show(kIdcUserMsgType, false);
    m_view.Show(kIdcUserData1, false);
    m_view.Show(kIdcUserMidi, true);
    if (!bApplyWasEnabled)
        SetApplyEnabled(false);
    panel.m_bUpdatingPanel = false;
}
