#include "learn/ui/LearningDlg.h"

#include "platform/qt/Windows1252.h"
#include "res/ResourceIds.h"
#include "res/StringTable.h"
#include "widgets/Label.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace
{

constexpr int kMonitorHeight = 210; // pixels below the template's area
constexpr int kMonitorMargin = 6;

// The kind filter's lines, in the order of its list.
constexpr MidiHistoryKind kKinds[] = {MidiHistoryKind::All, MidiHistoryKind::Notes,
                                      MidiHistoryKind::Controllers, MidiHistoryKind::Other};
constexpr const char* kKindTexts[] = {"All messages", "Notes", "Controllers", "Other"};
constexpr int kChannels = 16;

} // namespace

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
    CreateMonitor();
    UpdateHistory(true);
    return true;
}

void CLearningDlg::CreateMonitor()
{
    m_pMonitor = new QWidget(this);
    m_pMonitor->setFont(TemplateFont());
    auto* pLayout = new QVBoxLayout(m_pMonitor);
    pLayout->setContentsMargins(kMonitorMargin, 0, kMonitorMargin, kMonitorMargin);
    pLayout->setSpacing(4);

    // Two lines high even when empty, so the monitor does not jump when it fills.
    m_pPressRelease = new QLabel(m_pMonitor);
    m_pPressRelease->setWordWrap(true);
    m_pPressRelease->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pPressRelease->setMinimumHeight(2 * m_pPressRelease->fontMetrics().lineSpacing());
    m_pPressRelease->setAccessibleName(QStringLiteral("Press and release"));
    pLayout->addWidget(m_pPressRelease);

    auto* pFilters = new QHBoxLayout;
    m_pKind = new QComboBox(m_pMonitor);
    for (const char* pszKind : kKindTexts)
        m_pKind->addItem(QString::fromLatin1(pszKind));
    m_pChannel = new QComboBox(m_pMonitor);
    m_pChannel->addItem(QStringLiteral("All channels"));
    for (int nChannel = 1; nChannel <= kChannels; ++nChannel)
        m_pChannel->addItem(QStringLiteral("Channel %1").arg(nChannel));
    pFilters->addWidget(m_pKind, 1);
    pFilters->addWidget(m_pChannel, 1);
    pLayout->addLayout(pFilters);

    m_pHistory = new QListWidget(m_pMonitor);
    m_pHistory->setUniformItemSizes(true);
    m_pHistory->setSelectionMode(QAbstractItemView::SingleSelection);
    pLayout->addWidget(m_pHistory, 1);

    connect(m_pKind, &QComboBox::currentIndexChanged, this, [this] { UpdateHistory(true); });
    connect(m_pChannel, &QComboBox::currentIndexChanged, this, [this] { UpdateHistory(true); });
    connect(m_pHistory, &QListWidget::itemDoubleClicked, this, &CLearningDlg::OnLineDoubleClicked);

    resize(TemplateSize().width(), TemplateSize().height() + kMonitorHeight);
    PlaceClient();
}

void CLearningDlg::PlaceClient()
{
    // The template's controls keep their area at the top; the monitor takes what lies below.
    const int nTop = TemplateSize().height();
    Client()->setGeometry(0, 0, width(), nTop);
    if (m_pMonitor)
        m_pMonitor->setGeometry(0, nTop, width(), std::max(0, height() - nTop));
}

void CLearningDlg::SetTexts(const std::string& strMidi, const std::string& strValue)
{
    if (auto* pMidi = Item<CLabel>(kIdcLearningMidi))
        pMidi->SetText(platform::qt::FromWindows1252(strMidi));
    if (auto* pValue = Item<CLabel>(kIdcLearningValue))
        pValue->SetText(platform::qt::FromWindows1252(strValue));
}

void CLearningDlg::SetPressRelease(const std::string& strText)
{
    if (m_pPressRelease)
        m_pPressRelease->setText(platform::qt::FromWindows1252(strText));
}

void CLearningDlg::HistoryChanged()
{
    if (m_bUpdateQueued || !m_pHistory)
        return;
    m_bUpdateQueued = true;
    QTimer::singleShot(0, this,
                       [this]
                       {
                           m_bUpdateQueued = false;
                           UpdateHistory(false);
                       });
}

MidiHistoryFilter CLearningDlg::Filter() const
{
    MidiHistoryFilter filter;
    const int nKind = m_pKind->currentIndex();
    if (nKind >= 0 && nKind < static_cast<int>(std::size(kKinds)))
        filter.kind = kKinds[nKind];
    filter.nChannel = m_pChannel->currentIndex() - 1; // line 0 is all channels
    return filter;
}

void CLearningDlg::UpdateHistory(bool bRebuild)
{
    if (!m_pHistory)
        return;
    const CMidiHistory& history = m_host.History();
    const MidiHistoryFilter filter = Filter();
    const auto text = [this](const MidiHistoryEntry& entry)
    { return platform::qt::FromWindows1252(m_host.HistoryLineText(entry)); };

    const MidiHistoryListUpdate update = bRebuild
                                             ? MidiHistoryListUpdate{true, {}, {}, 0}
                                             : history.ListUpdate(m_nShownAdded, m_aShown.size(), filter);
    m_nShownAdded = history.LinesAdded();
    if (update.bRebuild)
    {
        m_pHistory->clear();
        m_aShown.clear();
        for (const MidiHistoryEntry& entry : history.Filtered(filter))
        {
            m_pHistory->addItem(text(entry));
            m_aShown.push_back(entry);
        }
        return;
    }
    if (update.front && !m_aShown.empty() && !(m_aShown.front() == *update.front))
    {
        m_aShown.front() = *update.front;
        m_pHistory->item(0)->setText(text(*update.front));
    }
    for (auto it = update.aInserted.rbegin(); it != update.aInserted.rend(); ++it)
    {
        m_pHistory->insertItem(0, text(*it));
        m_aShown.push_front(*it);
    }
    for (std::size_t i = 0; i < update.nRemoved && !m_aShown.empty(); ++i)
    {
        delete m_pHistory->takeItem(m_pHistory->count() - 1);
        m_aShown.pop_back();
    }
}

void CLearningDlg::OnLineDoubleClicked(QListWidgetItem* pItem)
{
    const int nRow = m_pHistory->row(pItem);
    if (nRow >= 0 && static_cast<std::size_t>(nRow) < m_aShown.size())
        m_host.OnHistoryLineChosen(m_aShown[static_cast<std::size_t>(nRow)]);
}

void CLearningDlg::OnCancel()
{
    if (m_host.OnPopupCancel())
        EndDialog(2);
}
