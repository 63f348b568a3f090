#include "editor/panel/PanelWidgets.h"

#include "editor/PropertyPanel.h"
#include "platform/qt/Windows1252.h"
#include "res/DialogTemplates.h"
#include "res/ResourceIds.h"
#include "widgets/DialogUnits.h"
#include "widgets/EditTrans.h"
#include "widgets/Label.h"
#include "widgets/TemplateDialog.h"
#include "widgets/xSkinButton.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace
{

using platform::qt::FromWindows1252;

constexpr int kEditFontPoints = 10;
const int kEditFields[] = {kIdcUserName,        kIdcUserMidi,   kIdcUserData1, kIdcUserFirstValue,
                           kIdcUserSecondValue, kIdcUserCwSlow, kIdcUserCwFast};

// A Qt text as the program's Windows-1252 text; a character the code page has not becomes "?".
std::string ToProgramText(const QString& text)
{
    if (auto strText = platform::qt::ToWindows1252(text))
        return *strText;
    std::string strText;
    for (const uint nCode : text.toUcs4())
    {
        const auto strCharacter =
            platform::qt::ToWindows1252(QString::fromUcs4(reinterpret_cast<const char32_t*>(&nCode), 1));
        strText += strCharacter ? *strCharacter : std::string("?");
    }
    return strText;
}

// Whether the template starts the control enabled: its state until it is created.
bool StartsEnabled(const CTemplateDialog& dialog, int nId)
{
    const DialogControl* pControl = dialog.Template() ? FindDialogControl(*dialog.Template(), nId) : nullptr;
    return pControl != nullptr && !(pControl->nStyle & kCtlDisabled);
}

} // namespace

// The panel's controls may be created only when first needed (CTemplateDialog::CreateOnDemand):
// each is set up as it is created, and one not created yet is hidden and in its template's state.
CPanelWidgets::CPanelWidgets(CTemplateDialog& dialog)
    : m_dialog(dialog), m_bPassUndoKeys(!StartsEnabled(dialog, kIdcApply))
{
    for (int nId : kEditFields)
    {
        m_dialog.WhenCreated(nId, *this,
                             [this](QWidget& widget)
                             {
                                 if (auto* pEdit = qobject_cast<QLineEdit*>(&widget))
                                 {
                                     QFont font = pEdit->font();
                                     font.setPixelSize(-FontPixelHeight(kEditFontPoints));
                                     pEdit->setFont(font);
                                 }
                                 if (auto* pEdit = qobject_cast<CEditTrans*>(&widget))
                                     pEdit->PassUndoKeys(m_bPassUndoKeys);
                             });
    }
}

const std::vector<int>& CPanelWidgets::UserFieldOrder()
{
    static const std::vector<int> aOrder = {kIdcUserName,   kIdcUserMidi,       kIdcUserMsgType,
                                            kIdcUserData1,  kIdcUserFirstValue, kIdcUserSecondValue,
                                            kIdcUserCwSlow, kIdcUserCwFast};
    return aOrder;
}

void CPanelWidgets::Connect(CPropertyPanel& panel)
{
    m_pPanel = &panel;
    for (int nId : kEditFields)
    {
        m_dialog.WhenCreated(nId, *this,
                             [this, nId](QWidget& widget)
                             {
                                 auto* pEdit = qobject_cast<QLineEdit*>(&widget);
                                 if (pEdit == nullptr)
                                     return;
                                 connect(pEdit, &QLineEdit::textEdited, this,
                                         [this, nId, pEdit]
                                         {
                                             // A longer text put in by the program shrinks to the
                                             // limit as the user edits.
                                             const auto limit = m_aLimits.find(nId);
                                             if (limit != m_aLimits.end())
                                                 pEdit->setMaxLength(std::max(
                                                     limit->second, static_cast<int>(pEdit->text().size())));
                                             m_pPanel->OnEditUpdate(nId);
                                         });
                                 if (nId == kIdcUserFirstValue || nId == kIdcUserSecondValue)
                                     pEdit->installEventFilter(this);
                             });
    }
    m_dialog.WhenCreated(kIdcUserMsgType, *this,
                         [this](QWidget& widget)
                         {
                             if (auto* pTypes = qobject_cast<QComboBox*>(&widget))
                                 connect(pTypes, &QComboBox::activated, this,
                                         [this] { m_pPanel->OnMsgTypeChange(); });
                         });
    m_dialog.WhenCreated(kIdcControlSelector, *this,
                         [this](QWidget& widget)
                         {
                             if (auto* pSelector = qobject_cast<QComboBox*>(&widget))
                                 connect(pSelector, &QComboBox::activated, this,
                                         [this] { m_pPanel->OnControlSelectorChange(); });
                         });
}

bool CPanelWidgets::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::FocusIn && m_pPanel != nullptr)
    {
        if (pWatched == m_dialog.CreatedItem(kIdcUserFirstValue))
            m_pPanel->OnValueFocus(kIdcUserFirstValue);
        else if (pWatched == m_dialog.CreatedItem(kIdcUserSecondValue))
            m_pPanel->OnValueFocus(kIdcUserSecondValue);
    }
    return QObject::eventFilter(pWatched, pEvent);
}

QWidget* CPanelWidgets::Item(int nId) const
{
    return m_dialog.GetDlgItem(nId);
}

std::string CPanelWidgets::Text(int nId) const
{
    QWidget* pItem = Item(nId);
    if (auto* pEdit = qobject_cast<QLineEdit*>(pItem))
        return ToProgramText(pEdit->text());
    if (auto* pLabel = qobject_cast<CLabel*>(pItem))
        return ToProgramText(pLabel->StoredText());
    return {};
}

void CPanelWidgets::SetText(int nId, const std::string& strText)
{
    QWidget* pItem = Item(nId);
    if (auto* pEdit = qobject_cast<QLineEdit*>(pItem))
    {
        // The limit holds for typing only: a longer text the program puts in stays whole, as in an
        // edit control (a factory name may be longer than a name the user can type).
        const QString text = FromWindows1252(strText);
        const auto limit = m_aLimits.find(nId);
        pEdit->setMaxLength(
            std::max(limit != m_aLimits.end() ? limit->second : 32767, static_cast<int>(text.size())));
        // The update is reported once, whether or not the text differs, as an edit control does.
        pEdit->setText(text);
        if (m_pPanel != nullptr)
            m_pPanel->OnEditUpdate(nId);
    }
    else if (auto* pLabel = qobject_cast<CLabel*>(pItem))
    {
        pLabel->SetText(FromWindows1252(strText));
    }
}

std::string CPanelWidgets::UnrepresentableCharacter(int nId) const
{
    auto* pEdit = qobject_cast<QLineEdit*>(Item(nId));
    if (pEdit == nullptr)
        return {};
    for (const uint nCode : pEdit->text().toUcs4())
    {
        if (!platform::qt::ToWindows1252(QString::fromUcs4(reinterpret_cast<const char32_t*>(&nCode), 1)))
        {
            char szCode[16];
            std::snprintf(szCode, sizeof(szCode), "U+%04X", nCode);
            return szCode;
        }
    }
    return {};
}

void CPanelWidgets::Show(int nId, bool bShow)
{
    if (QWidget* pItem = bShow ? Item(nId) : m_dialog.CreatedItem(nId))
        pItem->setVisible(bShow);
}

bool CPanelWidgets::IsShown(int nId) const
{
    QWidget* pItem = m_dialog.CreatedItem(nId);
    return pItem != nullptr && !pItem->isHidden();
}

void CPanelWidgets::Enable(int nId, bool bEnable)
{
    QWidget* pItem = m_dialog.CreatedItem(nId);
    if (pItem == nullptr && bEnable != StartsEnabled(m_dialog, nId))
        pItem = Item(nId);
    if (pItem != nullptr)
        pItem->setEnabled(bEnable);
    // An edit is pending exactly while Apply is enabled. Until then the undo keys in a field take
    // back the last change of the mapping, as the Edit menu does; while it is pending the fields
    // keep them, so that the typing is not thrown away by the mapping's undo.
    if (nId != kIdcApply)
        return;
    m_bPassUndoKeys = !bEnable;
    for (int nField : kEditFields)
        if (auto* pEdit = qobject_cast<CEditTrans*>(m_dialog.CreatedItem(nField)))
            pEdit->PassUndoKeys(m_bPassUndoKeys);
}

bool CPanelWidgets::IsEnabled(int nId) const
{
    if (QWidget* pItem = m_dialog.CreatedItem(nId))
        return pItem->isEnabled();
    return StartsEnabled(m_dialog, nId);
}

void CPanelWidgets::SetLimit(int nId, int nCharacters)
{
    m_aLimits[nId] = nCharacters;
    if (auto* pEdit = qobject_cast<QLineEdit*>(Item(nId)))
        pEdit->setMaxLength(std::max(nCharacters, static_cast<int>(pEdit->text().size())));
}

void CPanelWidgets::Focus(int nId)
{
    if (QWidget* pItem = Item(nId))
    {
        pItem->setFocus(Qt::OtherFocusReason);
        pItem->repaint();
    }
}

void CPanelWidgets::SetListEntries(int nId, const std::vector<std::string>& aEntries)
{
    auto* pList = qobject_cast<QComboBox*>(Item(nId));
    if (pList == nullptr)
        return;
    QStringList aTexts;
    aTexts.reserve(static_cast<qsizetype>(aEntries.size()));
    for (const std::string& strEntry : aEntries)
        aTexts.append(FromWindows1252(strEntry));
    // A list that already holds these entries (the same table built again) keeps its items.
    // Entries go in one by one: a single insertion of all of them costs the start-up half a MiB.
    bool bSame = pList->count() == aTexts.size();
    for (int nIndex = 0; bSame && nIndex < aTexts.size(); ++nIndex)
        bSame = pList->itemText(nIndex) == aTexts[nIndex];
    if (!bSame)
    {
        pList->clear();
        for (const QString& strText : aTexts)
            pList->addItem(strText);
    }
    std::vector<std::string>& aKept = m_aListEntries[nId];
    aKept.clear();
    aKept.reserve(aEntries.size());
    for (const QString& strText : aTexts)
        aKept.push_back(ToProgramText(strText));
    pList->setCurrentIndex(-1);
}

int CPanelWidgets::ListCount(int nId) const
{
    auto* pList = qobject_cast<QComboBox*>(m_dialog.CreatedItem(nId));
    return pList != nullptr ? pList->count() : 0;
}

std::string CPanelWidgets::ListEntry(int nId, int nIndex) const
{
    auto* pList = qobject_cast<QComboBox*>(Item(nId));
    if (pList == nullptr || nIndex < 0 || nIndex >= pList->count())
        return std::string();
    const auto kept = m_aListEntries.find(nId);
    if (kept != m_aListEntries.end() && static_cast<int>(kept->second.size()) == pList->count())
        return kept->second[static_cast<std::size_t>(nIndex)];
    return ToProgramText(pList->itemText(nIndex));
}

bool CPanelWidgets::ListHolds(int nId, const std::vector<std::string>& aEntries) const
{
    auto* pList = qobject_cast<QComboBox*>(Item(nId));
    const int nCount = pList != nullptr ? pList->count() : 0;
    if (nCount != static_cast<int>(aEntries.size()))
        return false;
    const auto kept = m_aListEntries.find(nId);
    if (kept != m_aListEntries.end() && static_cast<int>(kept->second.size()) == nCount)
        return kept->second == aEntries;
    for (int nIndex = 0; nIndex < nCount; ++nIndex)
        if (ToProgramText(pList->itemText(nIndex)) != aEntries[static_cast<std::size_t>(nIndex)])
            return false;
    return true;
}

int CPanelWidgets::ListSelection(int nId) const
{
    auto* pList = qobject_cast<QComboBox*>(m_dialog.CreatedItem(nId));
    return pList != nullptr ? pList->currentIndex() : -1;
}

void CPanelWidgets::SetListSelection(int nId, int nIndex)
{
    if (auto* pList = qobject_cast<QComboBox*>(Item(nId)))
        pList->setCurrentIndex(nIndex >= 0 && nIndex < pList->count() ? nIndex : -1);
}

void CPanelWidgets::SetButtonBitmap(int nId, int nBitmap)
{
    if (auto* pButton = qobject_cast<CxSkinButton*>(Item(nId)))
        pButton->SetSkin(nBitmap, nBitmap, nBitmap, nBitmap);
}

void CPanelWidgets::ProcessPending()
{
    QCoreApplication::processEvents();
}
