#include "learn/ui/LearningDlg.h"

#include "platform/qt/Windows1252.h"
#include "res/ResourceIds.h"
#include "res/StringTable.h"
#include "widgets/Label.h"

CLearningDlg::CLearningDlg(ILearningPopupHost& host, QWidget* pParent)
    : CTemplateDialog(kIddLearning, pParent), m_host(host)
{
}

bool CLearningDlg::OnInitDialog()
{
    const struct
    {
        int nId;
        int nTextId; // 0: the template's text
        int nPoints;
    } labels[] = {
        {kIdcLearnLabel, kIdsMessageReceived, 9},
        {kIdcLearningMidiLabel, 0, 9},
        {kIdcLearningValueLabel, 0, 9},
        {kIdcLearningMidi, 0, 9},
        {kIdcLearningValue, 0, 9},
        {kIdcLearningHint, kIdsLearningHint, 8},
    };
    for (const auto& label : labels)
    {
        auto* pLabel = Item<CLabel>(label.nId);
        if (!pLabel)
            continue;
        if (label.nTextId != 0)
            pLabel->SetText(platform::qt::FromWindows1252(LoadResString(label.nTextId)));
        pLabel->SetFontName(QStringLiteral("Verdana"));
        pLabel->SetFontSize(label.nPoints);
        pLabel->SetTransparent(true);
    }
    return true;
}

void CLearningDlg::SetTexts(const std::string& strMidi, const std::string& strValue)
{
    if (auto* pMidi = Item<CLabel>(kIdcLearningMidi))
        pMidi->SetText(platform::qt::FromWindows1252(strMidi));
    if (auto* pValue = Item<CLabel>(kIdcLearningValue))
        pValue->SetText(platform::qt::FromWindows1252(strValue));
}

void CLearningDlg::OnCancel()
{
    if (m_host.OnPopupCancel())
        EndDialog(2);
}
