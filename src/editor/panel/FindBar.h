#pragma once

#include "editor/ControlFinder.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

// The find field and its two toggles (only modified, only conflicting controls). Every change
// of them hands the query to the editor; Enter in the field hands over to onEnter. Escape in the
// field empties it and gives the focus back to the control that had it before, or to the window
// itself. The undo keys are left to the window's Edit menu.
class CFindBar final : public QWidget
{
    Q_OBJECT

public:
    using QueryHandler = std::function<void(const FindQuery& query)>;
    using EnterHandler = std::function<void()>;

    CFindBar(QWidget* pParent, QueryHandler onQuery, EnterHandler onEnter);

    // Gives the field the keyboard focus with its text selected (Ctrl+F).
    void FocusField();
    QLineEdit* Field() const { return m_pField; }
    QToolButton* ModifiedToggle() const { return m_pModified; }
    QToolButton* ConflictsToggle() const { return m_pConflicts; }
    FindQuery Query() const;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    // Gives the field its clear button, once.
    void AddClearButton();
    // Empties the field and gives the focus back.
    void Leave();

    QLineEdit* m_pField;
    QToolButton* m_pModified;
    QToolButton* m_pConflicts;
    QueryHandler m_onQuery;
    EnterHandler m_onEnter;
    QPointer<QWidget> m_pFocusBefore; // what had the focus before the field took it
};
