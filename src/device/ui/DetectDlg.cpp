#include "device/ui/DetectDlg.h"

#include "platform/qt/Windows1252.h"
#include "res/ResourceIds.h"
#include "res/StringTable.h"
#include "widgets/Label.h"

#include <QListWidget>

CDetectDlg::CDetectDlg(const std::vector<std::string>& aDeviceLabels, QWidget* pParent)
    : CTemplateDialog(kIddDetect, pParent), m_aDeviceLabels(aDeviceLabels)
{
}

bool CDetectDlg::OnInitDialog()
{
    if (auto* pLabel = Item<CLabel>(kIdcDetectLabel))
    {
        pLabel->SetText(platform::qt::FromWindows1252(LoadResString(kIdsSelectDevice)));
        pLabel->SetFontName(QStringLiteral("Verdana"));
        pLabel->SetFontSize(8);
        pLabel->SetTransparent(true);
    }
    SkinButton(kIdOk, kIdbApplyNormal, kIdbApplyPressed, kIdbApplyHover, kIdbApplyDisabled);
    SkinButton(kIdCancel, kIdbCancelNormal, kIdbCancelPressed, kIdbCancelHover, kIdbCancelDisabled);
    if (auto* pList = Item<QListWidget>(kIdcDeviceList))
    {
        int nPosition = 0;
        for (const std::string& strLabel : m_aDeviceLabels)
            pList->insertItem(nPosition++, platform::qt::FromWindows1252(strLabel));
        // The keyboard chooses as well as the mouse: the first line is taken, the arrows move,
        // Enter confirms.
        if (pList->count() > 0)
            pList->setCurrentRow(0);
        pList->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

void CDetectDlg::OnOK()
{
    auto* pList = Item<QListWidget>(kIdcDeviceList);
    if (!pList)
        return;
    const int nLine = pList->currentRow();
    if (nLine < 0 || pList->selectedItems().isEmpty())
        return;
    EndDialog(nLine);
}

int CDetectDeviceSelection::Run(const std::vector<std::string>& aLabels)
{
    CDetectDlg dlg(aLabels, m_pParent);
    return dlg.DoModal();
}
