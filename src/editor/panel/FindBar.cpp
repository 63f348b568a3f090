#include "editor/panel/FindBar.h"

#include "platform/qt/Windows1252.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace
{

constexpr int kFieldWidth = 150;

} // namespace

CFindBar::CFindBar(QWidget* pParent, QueryHandler onQuery, EnterHandler onEnter)
    : QWidget(pParent), m_pField(new QLineEdit(this)), m_pModified(new QToolButton(this)),
      m_pConflicts(new QToolButton(this)), m_onQuery(std::move(onQuery)), m_onEnter(std::move(onEnter))
{
    setObjectName(QStringLiteral("findBar"));
    m_pField->setObjectName(QStringLiteral("findField"));
    m_pField->setPlaceholderText(QStringLiteral("Find controls (Ctrl+F)"));
    m_pField->setFixedWidth(kFieldWidth);
    m_pModified->setText(QStringLiteral("Modified"));
    m_pModified->setToolTip(QStringLiteral("Only the controls whose settings were changed"));
    m_pConflicts->setText(QStringLiteral("Conflicts"));
    m_pConflicts->setToolTip(QStringLiteral("Only the controls that share their message with another"));
    for (QToolButton* pToggle : {m_pModified, m_pConflicts})
    {
        pToggle->setCheckable(true);
        pToggle->setAutoRaise(true);
        connect(pToggle, &QToolButton::toggled, this, [this] { m_onQuery(Query()); });
    }
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 4, 0);
    pLayout->setSpacing(2);
    pLayout->addWidget(m_pField);
    pLayout->addWidget(m_pModified);
    pLayout->addWidget(m_pConflicts);
    // The clear button shows only while there is text. Its icon is looked up in the icon theme,
    // whose index Qt reads on the first look-up (some 0.8 MiB), so it comes with the first key
    // that may type, before its text, so that it fades in with the text as it always does; or
    // with the first text that came otherwise.
    m_pField->installEventFilter(this);
    connect(m_pField, &QLineEdit::textChanged, this,
            [this](const QString& text)
            {
                if (!text.isEmpty())
                    AddClearButton();
            });
    connect(m_pField, &QLineEdit::textChanged, this, [this] { m_onQuery(Query()); });
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* pOld, QWidget* pNow)
            {
                if (pNow == m_pField && pOld != nullptr && !isAncestorOf(pOld) && pOld->window() == window())
                    m_pFocusBefore = pOld;
            });
}

bool CFindBar::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched != m_pField)
        return QWidget::eventFilter(pWatched, pEvent);
    const auto* pKey = dynamic_cast<QKeyEvent*>(pEvent);
    // The field keeps no undo of its own: Ctrl+Z and Ctrl+Y are the window's Undo and Redo.
    if (pEvent->type() == QEvent::ShortcutOverride && pKey &&
        (pKey->matches(QKeySequence::Undo) || pKey->matches(QKeySequence::Redo) ||
         pKey->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y)))
    {
        pEvent->ignore();
        return true;
    }
    if (pEvent->type() != QEvent::KeyPress)
        return QWidget::eventFilter(pWatched, pEvent);
    if (pKey->matches(QKeySequence::Undo) || pKey->matches(QKeySequence::Redo))
        return true;
    switch (pKey->key())
    {
    case Qt::Key_Escape:
        Leave();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Taken here, so that the window never sees this Enter as well.
        m_onEnter();
        return true;
    default:
        if (!pKey->text().isEmpty())
            AddClearButton();
        return QWidget::eventFilter(pWatched, pEvent);
    }
}

void CFindBar::AddClearButton()
{
    if (!m_pField->isClearButtonEnabled())
        m_pField->setClearButtonEnabled(true);
}

void CFindBar::Leave()
{
    m_pField->clear();
    QWidget* pBefore = m_pFocusBefore;
    m_pFocusBefore = nullptr;
    if (pBefore != nullptr && pBefore->isVisible() && pBefore->isEnabled())
        pBefore->setFocus(Qt::OtherFocusReason);
    else
        window()->setFocus(Qt::OtherFocusReason);
}

void CFindBar::FocusField()
{
    m_pField->setFocus(Qt::ShortcutFocusReason);
    m_pField->selectAll();
}

FindQuery CFindBar::Query() const
{
    FindQuery query;
    // A character the program's texts cannot hold can match nothing they hold.
    query.strText = platform::qt::ToWindows1252(m_pField->text()).value_or(std::string(1, '\x01'));
    query.bOnlyModified = m_pModified->isChecked();
    query.bOnlyConflicts = m_pConflicts->isChecked();
    return query;
}
