#pragma once

#include <QAbstractButton>
#include <QMouseEvent>
#include <QWidget>

// Check behaviour shared by the image buttons. A check box toggles when clicked; a radio button
// ticks itself and never unticks by a click. A radio button that becomes ticked clears every
// other radio button of its group: the buttons of the same class with the same parent and the
// same group number (0 unless the owner sets another).
enum class CheckStyle
{
    Push = 0,
    CheckBox = 2,
    Radio = 4,
};

// Clears the other radio buttons of button's group. TButton provides GetCheckStyle() and
// RadioGroup().
template <class TButton> void ClearRadioGroup(TButton& button)
{
    QWidget* pParent = button.parentWidget();
    if (pParent == nullptr)
        return;
    const auto aButtons = pParent->template findChildren<TButton*>(Qt::FindDirectChildrenOnly);
    for (TButton* pOther : aButtons)
    {
        if (pOther == &button || pOther->GetCheckStyle() != CheckStyle::Radio ||
            pOther->RadioGroup() != button.RadioGroup())
            continue;
        if (pOther->isChecked())
            pOther->setChecked(false);
    }
}

// What a click does to the check of a button of this style.
inline void AdvanceCheck(QAbstractButton& button, CheckStyle style)
{
    if (style == CheckStyle::Radio)
        button.setChecked(true);
    else if (style == CheckStyle::CheckBox)
        button.setChecked(!button.isChecked());
}

// A double click counts as a click: its second press is a press like any other, so a fast
// second click is not lost. Qt may already have delivered that press; it is taken only once.
inline bool IsPressAlreadyTaken(const QMouseEvent& event, const QAbstractButton& button)
{
    return event.button() == Qt::LeftButton && button.isDown();
}

// Makes button checkable for its style; plain push buttons stay unticked.
inline void ApplyCheckStyle(QAbstractButton& button, CheckStyle style)
{
    button.setCheckable(style != CheckStyle::Push);
    button.setAutoExclusive(false);
}

// Hover behaviour shared by the image buttons: a button hovers while the pointer is over it and
// its left mouse button is not held; a press ends the hover, and moving over the button again
// with the mouse button released starts it anew. Each call tells whether the hover began, so
// that the button repaints only then.
class CButtonHover
{
public:
    bool IsHovering() const { return m_bHovering; }

    bool OnEnter(const QAbstractButton& button) { return Begin(!button.isDown()); }
    void OnLeave() { m_bHovering = false; }
    void OnPress(const QMouseEvent& event)
    {
        if (event.button() == Qt::LeftButton)
            m_bHovering = false;
    }
    bool OnMove(const QMouseEvent& event, const QAbstractButton& button)
    {
        return Begin(!(event.buttons() & Qt::LeftButton) &&
                     button.rect().contains(event.position().toPoint()));
    }

private:
    bool Begin(bool bMayHover)
    {
        if (m_bHovering || !bMayHover)
            return false;
        m_bHovering = true;
        return true;
    }

    bool m_bHovering = false;
};
