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
