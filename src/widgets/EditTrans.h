#pragma once

#include <QColor>
#include <QImage>
#include <QLineEdit>

// An edit field with a transparent background: the parent's picture shows behind the text.
// Whenever the field's look may change (text change, lost focus, scrolling, click, key press,
// drag with the left button) the parent's area under it is repainted, so no traces of deleted
// characters remain. Undo is never available: the history is emptied after every change.
class CEditTrans : public QLineEdit
{
    Q_OBJECT

public:
    explicit CEditTrans(QWidget* pParent = nullptr);

    void SetTextColour(const QColor& colour);
    const QColor& TextColour() const { return m_textColour; }
    // An invalid colour (the default) means transparent.
    void SetBackgroundColour(const QColor& colour);
    const QColor& BackgroundColour() const { return m_backgroundColour; }
    // Drawn over the client area behind the text; a null image removes it.
    void SetBackgroundBitmap(const QImage& image);
    // While on, the undo and redo keys (Ctrl+Z, Ctrl+Y) reach the window's shortcuts; while off
    // (the default) the field takes them and does nothing, as it keeps no history.
    void PassUndoKeys(bool bPass) { m_bPassUndoKeys = bPass; }
    bool PassesUndoKeys() const { return m_bPassUndoKeys; }

protected:
    bool event(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;

private:
    void ApplyColours();
    void RepaintParentArea();
    void EmptyUndo();

    QColor m_textColour = QColor(0, 0, 0);
    QColor m_backgroundColour;
    QImage m_backgroundBitmap;
    bool m_bEmptyingUndo = false;
    bool m_bPassUndoKeys = false;
};
