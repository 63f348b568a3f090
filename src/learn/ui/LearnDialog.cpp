#include "learn/ui/LearnDialog.h"

#include "platform/qt/Windows1252.h"
#include "res/ResourceIds.h"
#include "res/StringTable.h"
#include "widgets/Label.h"
#include "widgets/xSkinButton.h"

#include <QListWidget>

namespace
{

QString ResText(int nId)
{
    return platform::qt::FromWindows1252(LoadResString(nId));
}

} // namespace

CLearnDialog::CLearnDialog(const std::vector<std::string>& aLines, ILearnDialogHost& host, QWidget* pParent)
    : CTemplateDialog(kIddLearn, pParent), m_aLines(aLines), m_host(host)
{
}

bool CLearnDialog::OnInitDialog()
{
    if (auto* pLabel = Item<CLabel>(kIdcLearnLabel))
    {
        pLabel->SetText(ResText(kIdsLearnPrompt));
        pLabel->SetFontName(QStringLiteral("Verdana"));
        pLabel->SetFontSize(9);
        pLabel->SetTransparent(true);
    }
    if (auto* pStatus = Item<CLabel>(kIdcLearnStatus))
    {
        pStatus->SetFontName(QStringLiteral("Verdana"));
        pStatus->SetFontSize(9);
        pStatus->SetTransparent(true);
    }
    if (CxSkinButton* pStart =
            SkinButton(kIdOk, kIdbLearnOkNormal, kIdbLearnOkPressed, kIdbLearnOkHover, kIdbLearnOkDisabled))
        pStart->setText(ResText(m_host.IsLearning() ? kIdsStopLearning : kIdsStartLearning));
    SkinButton(kIdCancel, kIdbCancelNormal, kIdbCancelPressed, kIdbCancelHover, kIdbCancelDisabled);
    if (auto* pList = Item<QListWidget>(kIdcLearnPortList))
    {
        for (const std::string& strLine : m_aLines)
            pList->addItem(platform::qt::FromWindows1252(strLine));
        // The first line is chosen already, so that Enter starts learning at once.
        if (pList->count() > 0)
            pList->setCurrentRow(0);
        pList->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

void CLearnDialog::OnOK()
{
    if (!m_host.IsLearning())
    {
        auto* pList = Item<QListWidget>(kIdcLearnPortList);
        if (!pList || pList->currentRow() < 0 || pList->selectedItems().isEmpty())
            return;
        EndDialog(pList->currentRow());
        return;
    }
    if (auto* pStatus = Item<CLabel>(kIdcLearnStatus))
        pStatus->SetText(ResText(kIdsStartLearningMode));
    if (auto* pStart = Item<CxSkinButton>(kIdOk))
        pStart->setText(ResText(kIdsStartLearning));
    m_host.StopLearning(true);
}
