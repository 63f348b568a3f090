#include "editor/assignments/AssignmentDelegate.h"

#include <QApplication>
#include <QHashFunctions>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>

namespace
{

// More than this many kept layouts (a column dragged through many widths) and they are dropped.
constexpr std::size_t kMostLayouts = 4096;

bool OneLine(const QString& strText)
{
    for (const QChar ch : strText)
        if (ch == u'\n' || ch == u'\r' || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator)
            return false;
    return true;
}

// Whether the style would draw the cell as a background and its text alone.
bool TextOnBackground(const QStyleOptionViewItem& option)
{
    constexpr auto kOthers = QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasCheckIndicator |
                             QStyleOptionViewItem::HasDecoration;
    return (option.features & QStyleOptionViewItem::HasDisplay) && !(option.features & kOthers) &&
           option.showDecorationSelected &&
           !(option.state & (QStyle::State_HasFocus | QStyle::State_Editing)) && OneLine(option.text);
}

} // namespace

CAssignmentDelegate::~CAssignmentDelegate() = default;

std::size_t CAssignmentDelegate::LayoutKeyHash::operator()(const LayoutKey& key) const noexcept
{
    return qHashMulti(0, key.strText, key.font, key.nWidth, key.nAlignment, key.nDirection);
}

const QTextLayout& CAssignmentDelegate::Layout(LayoutKey key) const
{
    if (const auto it = m_layouts.find(key); it != m_layouts.end())
        return *it->second;
    if (m_layouts.size() >= kMostLayouts)
        m_layouts.clear();
    // As the style lays out the text of a cell: one line per line of text at the cell's width.
    auto pLayout = std::make_unique<QTextLayout>(key.strText, key.font);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(static_cast<Qt::LayoutDirection>(key.nDirection));
    textOption.setAlignment(static_cast<Qt::Alignment>(key.nAlignment));
    pLayout->setTextOption(textOption);
    pLayout->setCacheEnabled(true);
    pLayout->beginLayout();
    qreal nHeight = 0;
    for (QTextLine line = pLayout->createLine(); line.isValid(); line = pLayout->createLine())
    {
        line.setLineWidth(key.nWidth);
        line.setPosition(QPointF(0, nHeight));
        nHeight += line.height();
    }
    pLayout->endLayout();
    const QTextLayout& layout = *pLayout;
    m_layouts.emplace(std::move(key), std::move(pLayout));
    return layout;
}

void CAssignmentDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* pWidget = opt.widget;
    const QStyle* pStyle = pWidget ? pWidget->style() : QApplication::style();
    if (!TextOnBackground(opt))
    {
        pStyle->drawControl(QStyle::CE_ItemViewItem, &opt, pPainter, pWidget);
        return;
    }

    QStyleOptionViewItem background = opt;
    background.text.clear();
    background.features &= ~QStyleOptionViewItem::HasDisplay;
    if (opt.text.isEmpty())
    {
        pStyle->drawControl(QStyle::CE_ItemViewItem, &background, pPainter, pWidget);
        return;
    }
    // The text's rectangle does not depend on the text when the whole cell shows the selection.
    const int nMargin = pStyle->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, pWidget) + 1;
    const QRect rcText = pStyle->subElementRect(QStyle::SE_ItemViewItemText, &background, pWidget)
                             .adjusted(nMargin, 0, -nMargin, 0);
    const QTextLayout& layout =
        Layout({opt.text, opt.font, rcText.width(),
                static_cast<int>(QStyle::visualAlignment(opt.direction, opt.displayAlignment)),
                static_cast<int>(opt.direction)});
    // A text the style would elide, or break into lines, is left to it.
    if (layout.lineCount() != 1 ||
        (opt.textElideMode != Qt::ElideNone && layout.lineAt(0).naturalTextWidth() > rcText.width()))
    {
        pStyle->drawControl(QStyle::CE_ItemViewItem, &opt, pPainter, pWidget);
        return;
    }

    pStyle->drawControl(QStyle::CE_ItemViewItem, &background, pPainter, pWidget);
    QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    pPainter->save();
    pPainter->setClipRect(opt.rect, Qt::IntersectClip);
    pPainter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                 : QPalette::Text));
    const QRect rcLayout = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment,
                                               layout.boundingRect().size().toSize(), rcText);
    layout.draw(pPainter, QPointF(rcText.x(), rcLayout.top()));
    pPainter->restore();
}
