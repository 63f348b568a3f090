#include "widgets/TemplateDialog.h"

#include "platform/qt/Windows1252.h"
#include "res/DialogTemplates.h"
#include "widgets/EditTrans.h"
#include "widgets/Label.h"
#include "widgets/PictureControl.h"
#include "widgets/ResourcePath.h"
#include "widgets/xSkinButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetricsF>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>

#include <cmath>

namespace
{

// The Windows dialog font family; Liberation Sans has its metrics.
QString FontFamilyFor(const char* pszFace)
{
    const QString face = QString::fromLatin1(pszFace);
    if (face == QLatin1String("MS Shell Dlg") || face == QLatin1String("MS Sans Serif") ||
        face == QLatin1String("Microsoft Sans Serif"))
        return QStringLiteral("Liberation Sans");
    return face;
}

Qt::Alignment AlignmentOf(std::uint32_t nStyle)
{
    if (nStyle & kCtlAlignCenter)
        return Qt::AlignHCenter;
    if (nStyle & kCtlAlignRight)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

} // namespace

CTemplateDialog::CTemplateDialog(int nTemplateId, QWidget* pParent)
    : QDialog(pParent), m_nTemplateId(nTemplateId), m_pTemplate(FindDialogTemplate(nTemplateId))
{
    m_pClient = new QWidget(this);
    m_pClient->setObjectName(QStringLiteral("client"));
    if (m_pTemplate)
        setWindowTitle(platform::qt::FromWindows1252(m_pTemplate->pszTitle));
}

CTemplateDialog::~CTemplateDialog() = default;

QRect CTemplateDialog::TemplateRect(const DialogControl& control) const
{
    const int nLeft = m_units.X(control.rc.nLeft);
    const int nTop = m_units.Y(control.rc.nTop);
    const int nRight = m_units.X(control.rc.nLeft + control.rc.nWidth);
    const int nBottom = m_units.Y(control.rc.nTop + control.rc.nHeight);
    return QRect(nLeft, nTop, nRight - nLeft, nBottom - nTop);
}

void CTemplateDialog::CreateControls()
{
    if (m_bCreated || !m_pTemplate)
        return;
    m_bCreated = true;

    m_font = QFont(FontFamilyFor(m_pTemplate->pszFont));
    m_font.setPixelSize(-FontPixelHeight(m_pTemplate->nPointSize));
    // The character height is the whole ascent plus the whole descent, as the system font
    // metrics round them.
    const QFontMetricsF metrics(m_font);
    const int nCharHeight = static_cast<int>(std::ceil(metrics.ascent()) + std::ceil(metrics.descent()));
    m_units = DialogUnits::FromFont(
        static_cast<int>(metrics.horizontalAdvance(QString::fromLatin1(kDialogUnitAlphabet))), nCharHeight);
    m_templateSize = QSize(m_units.X(m_pTemplate->nWidth), m_units.Y(m_pTemplate->nHeight));
    m_pClient->setFont(m_font);
    m_pClient->resize(m_templateSize);

    m_aControlWidgets.assign(m_pTemplate->aControls.size(), nullptr);
    for (std::size_t i = 0; i < m_pTemplate->aControls.size(); ++i)
    {
        const DialogControl& control = m_pTemplate->aControls[i];
        // Only a control that can be asked for by its ID waits.
        if (m_isDeferred && control.nId > 0 && (control.nStyle & kCtlHidden) && m_isDeferred(control))
        {
            m_aDeferred[control.nId] = i;
            continue;
        }
        if (QWidget* pWidget = SetUpControl(i); pWidget != nullptr && control.nId > 0)
            RunSetUps(control.nId, *pWidget);
    }
    resize(m_templateSize);
    PlaceClient();
}

QWidget* CTemplateDialog::SetUpControl(std::size_t nIndex)
{
    const DialogControl& control = m_pTemplate->aControls[nIndex];
    QWidget* pWidget = CreateControl(control);
    if (!pWidget)
        return nullptr;
    pWidget->setFont(m_font);
    QRect rect = TemplateRect(control);
    // A drop-down list's template height is that of its open list; closed it is one line.
    if (auto* pCombo = qobject_cast<QComboBox*>(pWidget))
    {
        const int nLine = pCombo->sizeHint().height();
        pCombo->setMaxVisibleItems(std::max(1, rect.height() / std::max(1, nLine) - 1));
        rect.setHeight(std::min(rect.height(), nLine));
    }
    pWidget->setGeometry(rect);
    pWidget->setEnabled(!(control.nStyle & kCtlDisabled));
    pWidget->setVisible(!(control.nStyle & kCtlHidden));
    m_aControlWidgets[nIndex] = pWidget;
    if (control.nId > 0)
    {
        pWidget->setObjectName(QStringLiteral("ctl%1").arg(control.nId));
        m_aItems[control.nId] = pWidget;
    }
    return pWidget;
}

void CTemplateDialog::PlaceAmongOthers(std::size_t nIndex, QWidget& widget)
{
    // Created in template order, the control would lie right above the nearest control before it
    // that exists, below the later ones and below everything else the client holds, and follow
    // that control (and its children) in the focus chain.
    QWidget* pBefore = nullptr;
    for (std::size_t i = nIndex; i-- > 0 && pBefore == nullptr;)
        pBefore = m_aControlWidgets[i];
    if (pBefore == nullptr)
    {
        widget.lower();
    }
    else
    {
        const QObjectList& aSiblings = m_pClient->children();
        QWidget* pAbove = nullptr;
        for (qsizetype i = aSiblings.indexOf(pBefore) + 1; i < aSiblings.size() && pAbove == nullptr; ++i)
            pAbove = qobject_cast<QWidget*>(aSiblings[i]);
        if (pAbove != nullptr && pAbove != &widget)
            widget.stackUnder(pAbove);
    }

    QWidget* pAnchor = pBefore != nullptr ? pBefore : m_pClient;
    while (pBefore != nullptr && pAnchor->nextInFocusChain() != &widget &&
           pBefore->isAncestorOf(pAnchor->nextInFocusChain()))
        pAnchor = pAnchor->nextInFocusChain();
    // setTabOrder moves only widgets that take the focus: both take it for the move.
    const Qt::FocusPolicy eAnchorPolicy = pAnchor->focusPolicy();
    const Qt::FocusPolicy eWidgetPolicy = widget.focusPolicy();
    if (eAnchorPolicy == Qt::NoFocus)
        pAnchor->setFocusPolicy(Qt::TabFocus);
    if (eWidgetPolicy == Qt::NoFocus)
        widget.setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(pAnchor, &widget);
    pAnchor->setFocusPolicy(eAnchorPolicy);
    widget.setFocusPolicy(eWidgetPolicy);
}

void CTemplateDialog::CreateOnDemand(std::function<bool(const DialogControl&)> isDeferred)
{
    m_isDeferred = std::move(isDeferred);
}

void CTemplateDialog::WhenCreated(int nId, QObject& context, std::function<void(QWidget&)> setUp)
{
    if (QWidget* pItem = CreatedItem(nId))
        setUp(*pItem);
    else if (!m_bCreated || m_aDeferred.count(nId) != 0)
        m_aSetUps[nId].push_back({&context, std::move(setUp)});
}

void CTemplateDialog::RunSetUps(int nId, QWidget& widget)
{
    const auto it = m_aSetUps.find(nId);
    if (it == m_aSetUps.end())
        return;
    const std::vector<PendingSetUp> aSetUps = std::move(it->second);
    m_aSetUps.erase(it);
    for (const PendingSetUp& pending : aSetUps)
        if (pending.pContext)
            pending.setUp(widget);
}

QWidget* CTemplateDialog::CreateControl(const DialogControl& control)
{
    const QString text = platform::qt::FromWindows1252(control.pszText);
    switch (control.eClass)
    {
    case ControlClass::StaticText:
    {
        auto* pLabel = new CLabel(m_pClient, control.nId);
        pLabel->setAlignment(AlignmentOf(control.nStyle) | Qt::AlignTop);
        pLabel->setWordWrap(control.nStyle & kCtlMultiline);
        pLabel->SetText(text);
        return pLabel;
    }
    case ControlClass::Picture:
    {
        auto* pPicture = new CPictureControl(m_pClient);
        if (control.nImage != 0 && (control.nStyle & kCtlIcon))
            pPicture->SetImagePath(IconResourcePath(control.nImage), true);
        else if (control.nImage != 0)
            pPicture->SetImagePath(BitmapResourcePath(control.nImage));
        return pPicture;
    }
    case ControlClass::Edit:
    {
        auto* pEdit = new CEditTrans(m_pClient);
        if (control.nMaxLength > 0)
            pEdit->setMaxLength(control.nMaxLength);
        return pEdit;
    }
    case ControlClass::DropDownList:
        return new QComboBox(m_pClient);
    case ControlClass::ListBox:
        return new QListWidget(m_pClient);
    case ControlClass::PushButton:
    {
        auto* pButton = new CxSkinButton(m_pClient, control.nId, text);
        connect(pButton, &CxSkinButton::CommandClicked, this, [this](int nId) { OnCommand(nId); });
        return pButton;
    }
    }
    return nullptr;
}

QWidget* CTemplateDialog::GetDlgItem(int nId) const
{
    if (QWidget* pItem = CreatedItem(nId))
        return pItem;
    // Creating a control that waits changes nothing a caller sees: it is hidden, and as it would
    // have been had it been created at the start. Dialogs are never const objects.
    return const_cast<CTemplateDialog*>(this)->CreateDeferred(nId);
}

QWidget* CTemplateDialog::CreateDeferred(int nId)
{
    const auto deferred = m_aDeferred.find(nId);
    if (deferred == m_aDeferred.end())
        return nullptr;
    const std::size_t nIndex = deferred->second;
    m_aDeferred.erase(deferred);
    QWidget* pWidget = SetUpControl(nIndex);
    if (pWidget == nullptr)
        return nullptr;
    PlaceAmongOthers(nIndex, *pWidget);
    RunSetUps(nId, *pWidget);
    return pWidget;
}

QWidget* CTemplateDialog::CreatedItem(int nId) const
{
    const auto it = m_aItems.find(nId);
    return it == m_aItems.end() ? nullptr : it->second;
}

CxSkinButton* CTemplateDialog::SkinButton(int nId, int nNormal, int nPressed, int nHover, int nDisabled)
{
    WhenCreated(nId, *this,
                [this, nNormal, nPressed, nHover, nDisabled](QWidget& widget)
                {
                    if (auto* pButton = qobject_cast<CxSkinButton*>(&widget))
                        ApplySkin(*pButton, nNormal, nPressed, nHover, nDisabled);
                });
    return qobject_cast<CxSkinButton*>(CreatedItem(nId));
}

void CTemplateDialog::ApplySkin(CxSkinButton& button, int nNormal, int nPressed, int nHover, int nDisabled)
{
    button.SetSkin(nNormal, nPressed, nHover, nDisabled);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(-FontPixelHeight(8));
    font.setWeight(QFont::Bold);
    button.SetTextFont(font);
    button.SetDisabledTextColour(palette().color(QPalette::Disabled, QPalette::WindowText));
}

bool CTemplateDialog::Initialise()
{
    CreateControls();
    m_bEnded = false;
    m_nResult = -1;
    OnInitDialog();
    return !m_bEnded;
}

int CTemplateDialog::DoModal()
{
    if (Initialise())
        exec();
    return m_nResult;
}

bool CTemplateDialog::Create()
{
    if (!Initialise())
        return false;
    show();
    return true;
}

void CTemplateDialog::EndDialog(int nResult)
{
    m_nResult = nResult;
    m_bEnded = true;
    done(nResult);
}

void CTemplateDialog::OnCommand(int nId)
{
    if (nId == 1)
        OnOK();
    else if (nId == 2)
        OnCancel();
}

void CTemplateDialog::PlaceClient()
{
    m_pClient->setGeometry(0, 0, width(), height());
}

void CTemplateDialog::keyPressEvent(QKeyEvent* pEvent)
{
    switch (pEvent->key())
    {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnOK();
        return;
    case Qt::Key_Escape:
        OnCancel();
        return;
    default:
        QDialog::keyPressEvent(pEvent);
    }
}

void CTemplateDialog::closeEvent(QCloseEvent* pEvent)
{
    // The close box is a cancel request; the handler decides whether the window ends.
    pEvent->ignore();
    OnClose();
}

void CTemplateDialog::resizeEvent(QResizeEvent* pEvent)
{
    QDialog::resizeEvent(pEvent);
    PlaceClient();
}

void UseTemplateFontFamilyEverywhere(int nTemplateId)
{
    const DialogTemplate* pTemplate = FindDialogTemplate(nTemplateId);
    if (!pTemplate)
        return;
    QFont font = QApplication::font();
    font.setFamilies({FontFamilyFor(pTemplate->pszFont)});
    QApplication::setFont(font);
}
