#include "widgets/EditTrans.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

namespace
{

bool IsUndoOrRedoKey(const QKeyEvent& event)
{
    return event.matches(QKeySequence::Undo) || event.matches(QKeySequence::Redo);
}

} // namespace

CEditTrans::CEditTrans(QWidget* pParent) : QLineEdit(pParent)
{
    setAutoFillBackground(false);
    ApplyColours();
    connect(this, &QLineEdit::textChanged, this,
            [this]
            {
                EmptyUndo();
                RepaintParentArea();
            });
    // The field scrolls its text horizontally as the cursor moves.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] { RepaintParentArea(); });
}

void CEditTrans::SetTextColour(const QColor& colour)
{
    m_textColour = colour;
    ApplyColours();
}

void CEditTrans::SetBackgroundColour(const QColor& colour)
{
    m_backgroundColour = colour;
    ApplyColours();
}

void CEditTrans::SetBackgroundBitmap(const QImage& image)
{
    m_backgroundBitmap = image;
    update();
}

void CEditTrans::ApplyColours()
{
    QPalette colours = palette();
    const QColor base = m_backgroundColour.isValid() ? m_backgroundColour : QColor(Qt::transparent);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    {
        colours.setColor(group, QPalette::Base, base);
        colours.setColor(group, QPalette::Text, m_textColour);
    }
    setPalette(colours);
    RepaintParentArea();
}

void CEditTrans::RepaintParentArea()
{
    if (QWidget* pParent = parentWidget())
        pParent->update(geometry());
    update();
}

void CEditTrans::EmptyUndo()
{
    if (m_bEmptyingUndo || !isUndoAvailable())
        return;
    // Setting the same text empties the history; keep the cursor and the selection as they were,
    // and let no second change notification out.
    m_bEmptyingUndo = true;
    const int nCursor = cursorPosition();
    const int nSelectionStart = selectionStart();
    const int nSelectionLength = selectionLength();
    const bool bModified = isModified();
    {
        const QSignalBlocker blocker(this);
        setText(text());
        if (nSelectionStart >= 0 && nSelectionLength > 0)
        {
            if (nCursor == nSelectionStart)
                setSelection(nSelectionStart + nSelectionLength, -nSelectionLength);
            else
                setSelection(nSelectionStart, nSelectionLength);
        }
        else
            setCursorPosition(nCursor);
        setModified(bModified);
    }
    m_bEmptyingUndo = false;
}

void CEditTrans::paintEvent(QPaintEvent* pEvent)
{
    if (!m_backgroundBitmap.isNull())
    {
        QPainter painter(this);
        painter.drawImage(rect(), m_backgroundBitmap);
    }
    QLineEdit::paintEvent(pEvent);
}

void CEditTrans::focusOutEvent(QFocusEvent* pEvent)
{
    RepaintParentArea();
    QLineEdit::focusOutEvent(pEvent);
}

bool CEditTrans::event(QEvent* pEvent)
{
    // A line edit claims the undo keys before the window's shortcuts see them; left unclaimed,
    // they trigger the shortcut instead of reaching keyPressEvent.
    if (pEvent->type() == QEvent::ShortcutOverride && m_bPassUndoKeys &&
        IsUndoOrRedoKey(*static_cast<QKeyEvent*>(pEvent)))
    {
        pEvent->ignore();
        return true;
    }
    return QLineEdit::event(pEvent);
}

void CEditTrans::keyPressEvent(QKeyEvent* pEvent)
{
    if (IsUndoOrRedoKey(*pEvent))
    {
        pEvent->accept();
        return;
    }
    RepaintParentArea();
    QLineEdit::keyPressEvent(pEvent);
}

void CEditTrans::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton)
        RepaintParentArea();
    QLineEdit::mousePressEvent(pEvent);
}

void CEditTrans::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (pEvent->buttons() & Qt::LeftButton)
        RepaintParentArea();
    QLineEdit::mouseMoveEvent(pEvent);
}
