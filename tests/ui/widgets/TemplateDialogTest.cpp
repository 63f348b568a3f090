// Controls created on demand end up as the same controls, in the same place, as those created
// with the dialog: the main window's template built both ways and compared.
#include "widgets/TemplateDialog.h"
#include "res/DialogTemplates.h"
#include "res/ResourceIds.h"
#include "widgets/xSkinButton.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// The names of the client's child widgets, bottom first.
std::vector<std::string> StackingOrder(const CTemplateDialog& dlg)
{
    std::vector<std::string> aNames;
    for (const QObject* pChild : dlg.Client()->children())
        if (pChild->isWidgetType())
            aNames.push_back(pChild->objectName().toStdString());
    return aNames;
}

// The widgets of the dialog's focus chain, from the dialog round to it; a widget without a name
// goes by its parent's and its class.
std::vector<std::string> FocusChain(CTemplateDialog& dlg)
{
    std::vector<std::string> aNames;
    for (QWidget* pWidget = dlg.nextInFocusChain(); pWidget != &dlg; pWidget = pWidget->nextInFocusChain())
    {
        QString name = pWidget->objectName();
        if (name.isEmpty() && pWidget->parentWidget() != nullptr)
            name = pWidget->parentWidget()->objectName() + "/" + pWidget->metaObject()->className();
        aNames.push_back(name.toStdString());
    }
    return aNames;
}

// What the client holds besides the template's controls: created after them, above them in the
// stacking order and after them in the focus chain.
void AddLaterWidget(CTemplateDialog& dlg)
{
    auto* pLater = new QLineEdit(dlg.Client());
    pLater->setObjectName(QStringLiteral("later"));
}

bool IsHiddenControl(const DialogControl& control)
{
    return (control.nStyle & kCtlHidden) != 0;
}

class TemplateDialogTest : public testing::Test
{
protected:
    TemplateDialogTest()
    {
        m_onDemand.CreateOnDemand(IsHiddenControl);
        // A set-up given before the control exists waits for it.
        m_onDemand.WhenCreated(kIdcUserName, m_onDemand, [this](QWidget&) { ++m_nNameSetUps; });
        m_onDemand.SkinButton(kIdcApply, kIdbApplyNormal, kIdbApplyPressed, kIdbApplyHover,
                              kIdbApplyDisabled);
        EXPECT_TRUE(m_eager.Create());
        EXPECT_TRUE(m_onDemand.Create());
        m_eager.SkinButton(kIdcApply, kIdbApplyNormal, kIdbApplyPressed, kIdbApplyHover, kIdbApplyDisabled);
        AddLaterWidget(m_eager);
        AddLaterWidget(m_onDemand);
    }

    const DialogTemplate& Template() const { return *FindDialogTemplate(kIddMain); }

    CTemplateDialog m_eager{kIddMain};
    CTemplateDialog m_onDemand{kIddMain};
    int m_nNameSetUps = 0;
};

TEST_F(TemplateDialogTest, HiddenControlsWaitUntilAskedFor)
{
    for (const DialogControl& control : Template().aControls)
    {
        EXPECT_EQ(m_onDemand.CreatedItem(control.nId) == nullptr, IsHiddenControl(control)) << control.nId;
        EXPECT_NE(m_eager.CreatedItem(control.nId), nullptr) << control.nId;
    }
    EXPECT_EQ(m_nNameSetUps, 0);

    QWidget* pName = m_onDemand.GetDlgItem(kIdcUserName);
    ASSERT_NE(pName, nullptr);
    EXPECT_EQ(m_onDemand.CreatedItem(kIdcUserName), pName);
    EXPECT_EQ(m_onDemand.GetDlgItem(kIdcUserName), pName);
    EXPECT_EQ(m_nNameSetUps, 1);
    // Once the control exists, a set-up runs at once.
    m_onDemand.WhenCreated(kIdcUserName, m_onDemand, [this](QWidget&) { m_nNameSetUps += 10; });
    EXPECT_EQ(m_nNameSetUps, 11);
    EXPECT_EQ(m_onDemand.GetDlgItem(4242), nullptr);

    // A set-up whose context has gone by then is dropped.
    bool bRan = false;
    auto pContext = std::make_unique<QObject>();
    m_onDemand.WhenCreated(kIdcUserMidi, *pContext, [&bRan](QWidget&) { bRan = true; });
    pContext.reset();
    ASSERT_NE(m_onDemand.GetDlgItem(kIdcUserMidi), nullptr);
    EXPECT_FALSE(bRan);
}

TEST_F(TemplateDialogTest, ControlsAskedForInAnyOrderMatchThoseCreatedAtTheStart)
{
    // Backwards, then the rest, so that every control meets neighbours on both sides that exist
    // and that do not.
    const std::vector<int> aFirst = {kIdcHexView,         kIdcUserMsgType, kIdcCaptionReference,
                                     kIdcControlSelector, kIdcUserCwFast,  kIdcHeaderFactory};
    for (int nId : aFirst)
        ASSERT_NE(m_onDemand.GetDlgItem(nId), nullptr) << nId;
    for (const DialogControl& control : Template().aControls)
        ASSERT_NE(m_onDemand.GetDlgItem(control.nId), nullptr) << control.nId;

    for (const DialogControl& control : Template().aControls)
    {
        const QWidget* pEager = m_eager.GetDlgItem(control.nId);
        const QWidget* pLate = m_onDemand.GetDlgItem(control.nId);
        EXPECT_STREQ(pLate->metaObject()->className(), pEager->metaObject()->className()) << control.nId;
        EXPECT_EQ(pLate->objectName(), pEager->objectName());
        EXPECT_EQ(pLate->geometry(), pEager->geometry()) << control.nId;
        EXPECT_EQ(pLate->font(), pEager->font()) << control.nId;
        EXPECT_EQ(pLate->isHidden(), pEager->isHidden()) << control.nId;
        EXPECT_EQ(pLate->isEnabled(), pEager->isEnabled()) << control.nId;
        EXPECT_EQ(pLate->focusPolicy(), pEager->focusPolicy()) << control.nId;
    }
    EXPECT_EQ(qobject_cast<QComboBox*>(m_onDemand.GetDlgItem(kIdcControlSelector))->maxVisibleItems(),
              qobject_cast<QComboBox*>(m_eager.GetDlgItem(kIdcControlSelector))->maxVisibleItems());
    EXPECT_EQ(qobject_cast<QLineEdit*>(m_onDemand.GetDlgItem(kIdcUserName))->maxLength(),
              qobject_cast<QLineEdit*>(m_eager.GetDlgItem(kIdcUserName))->maxLength());
    // The skin given before the button existed is on it.
    EXPECT_EQ(m_onDemand.Item<CxSkinButton>(kIdcApply)->TextFont(),
              m_eager.Item<CxSkinButton>(kIdcApply)->TextFont());

    EXPECT_EQ(StackingOrder(m_onDemand), StackingOrder(m_eager));
    EXPECT_EQ(FocusChain(m_onDemand), FocusChain(m_eager));
    EXPECT_EQ(StackingOrder(m_onDemand).back(), "later");
}

// The menu bar and the windows Qt makes itself take the family the template's controls are given,
// at the size they had.
TEST(TemplateFontFamily, GoesToTheWholeApplicationAtTheSystemsSize)
{
    const QFont systemFont = QApplication::font();
    CTemplateDialog dlg(kIddMain);
    ASSERT_TRUE(dlg.Create());
    const QStringList templateFamilies = dlg.TemplateFont().families();
    ASSERT_NE(QMenuBar().font().families(), templateFamilies)
        << "the system's font is the template's already";

    UseTemplateFontFamilyEverywhere(kIddMain);
    const QFont font = QMenuBar().font();
    QApplication::setFont(systemFont);
    EXPECT_EQ(font.families(), templateFamilies);
    EXPECT_EQ(font.pointSizeF(), systemFont.pointSizeF());
    EXPECT_EQ(font.pixelSize(), systemFont.pixelSize());
}

} // namespace
