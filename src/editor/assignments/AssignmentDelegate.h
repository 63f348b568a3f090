#pragma once

#include <QFont>
#include <QString>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <cstddef>
#include <memory>
#include <unordered_map>

// Paints the cells of the table of assignments as the style does, but keeps each text's laid-out
// glyphs: the style lays out and shapes a cell's text several times at every paint, which was most
// of the time of a repaint (a sort repaints every cell in sight). A cell of one line of text, no
// check box, no icon and no focus frame gets its background from the style and its text drawn
// from the kept layout at the style's place; any other cell is left to the style. The layouts are
// kept by text, font, width and alignment, so a changed cell simply finds another one.
class CAssignmentDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    ~CAssignmentDelegate() override;

    void paint(QPainter* pPainter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // How many text layouts are kept.
    int KeptLayouts() const { return static_cast<int>(m_layouts.size()); }

private:
    struct LayoutKey
    {
        QString strText;
        QFont font;
        int nWidth = 0;
        int nAlignment = 0;
        int nDirection = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    struct LayoutKeyHash
    {
        std::size_t operator()(const LayoutKey& key) const noexcept;
    };

    // The layout of a text of one line as the style makes it, laid out at the key's width.
    const QTextLayout& Layout(LayoutKey key) const;

    mutable std::unordered_map<LayoutKey, std::unique_ptr<QTextLayout>, LayoutKeyHash> m_layouts;
};
