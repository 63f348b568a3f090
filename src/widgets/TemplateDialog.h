#pragma once

#include "widgets/DialogUnits.h"

#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QRect>

#include <cstddef>
#include <functional>
#include <map>
#include <vector>

class CxSkinButton;
struct DialogTemplate;
struct DialogControl;

// A dialog built from one of the program's templates, laid out as if the screen had 96 dots per
// inch whatever the system's font scaling: the template's font gets -(points * 96 / 72 + 0.5)
// pixels, its base units convert every rectangle, and every control gets the font. Controls are
// children of Client() with objectName "ctl<ID>"; push buttons are skin buttons whose clicks, like
// every other command, arrive at OnCommand. A dialog may have some of its hidden controls created
// only when first asked for (CreateOnDemand).
class CTemplateDialog : public QDialog
{
    Q_OBJECT

public:
    CTemplateDialog(int nTemplateId, QWidget* pParent = nullptr);
    ~CTemplateDialog() override;

    // Creates and lays out the controls, runs OnInitDialog and then the dialog modally; returns
    // the code given to EndDialog (-1 when initialisation ended it).
    int DoModal();
    // Creates and initialises the dialog without running it (a modeless window, or a test that
    // drives the window itself); false when initialisation ended it.
    bool Create();
    void EndDialog(int nResult);
    // The code given to EndDialog, once it ended.
    bool HasEnded() const { return m_bEnded; }
    int Result() const { return m_nResult; }

    // Routes a command: push buttons' clicks arrive here (IDOK 1 and IDCANCEL 2 go to OnOK and
    // OnCancel).
    virtual void OnCommand(int nId);

    // The control, created now if it is one created on demand; nullptr when the template has no
    // such control or the controls are not created yet.
    QWidget* GetDlgItem(int nId) const;
    template <class T> T* Item(int nId) const { return qobject_cast<T*>(GetDlgItem(nId)); }
    // The control if it exists, without creating it.
    QWidget* CreatedItem(int nId) const;

    // The hidden controls for which isDeferred returns true are created the first time GetDlgItem
    // asks for one, not with the others, so that the window pays only for what it shows. Such a
    // control is laid out, stacked and put in the focus order as if it had been created with the
    // others. Call before the controls are created.
    void CreateOnDemand(std::function<bool(const DialogControl&)> isDeferred);
    // Runs setUp on control nId at once if it exists, else as soon as it is created, unless
    // context is destroyed by then (setUp may use what context owns).
    void WhenCreated(int nId, QObject& context, std::function<void(QWidget&)> setUp);

    QWidget* Client() const { return m_pClient; }
    const DialogUnits& Units() const { return m_units; }
    const QFont& TemplateFont() const { return m_font; }
    // Pixel size of the template's client area.
    QSize TemplateSize() const { return m_templateSize; }
    // A template rectangle in client pixels.
    QRect TemplateRect(const DialogControl& control) const;
    const DialogTemplate* Template() const { return m_pTemplate; }

    // Skins push button nId with four bitmaps, the caption in bold "Verdana" and the system's
    // grey text when disabled, at once or, for a control created on demand, when it is created.
    // Returns the button if it exists.
    CxSkinButton* SkinButton(int nId, int nNormal, int nPressed, int nHover, int nDisabled);

protected:
    // Creates the controls from the template (once); DoModal runs it before OnInitDialog.
    void CreateControls();
    virtual bool OnInitDialog() { return true; }
    // Enter: the default button's command. Escape and the close box: OnCancel.
    virtual void OnOK() { EndDialog(1); }
    virtual void OnCancel() { EndDialog(2); }
    // The close box (and any other request to close the window itself): OnCancel unless a
    // dialog tells the two apart.
    virtual void OnClose() { OnCancel(); }
    // Where the client area lies in the dialog; the main window puts its menu above it.
    virtual void PlaceClient();

    void keyPressEvent(QKeyEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void reject() override { OnCancel(); }
    void accept() override { OnOK(); }
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    // Creates the controls and runs OnInitDialog; false when that ended the dialog.
    bool Initialise();
    QWidget* CreateControl(const DialogControl& control);
    // Creates, lays out and registers the template's control nIndex.
    QWidget* SetUpControl(std::size_t nIndex);
    // Creates a control that waits to be asked for; nullptr when nId is none of those.
    QWidget* CreateDeferred(int nId);
    void RunSetUps(int nId, QWidget& widget);
    // Stacks a control created on demand and puts it in the focus chain where it would have been.
    void PlaceAmongOthers(std::size_t nIndex, QWidget& widget);
    void ApplySkin(CxSkinButton& button, int nNormal, int nPressed, int nHover, int nDisabled);

    int m_nTemplateId;
    const DialogTemplate* m_pTemplate = nullptr;
    QWidget* m_pClient = nullptr;
    QFont m_font;
    DialogUnits m_units;
    QSize m_templateSize;
    std::map<int, QWidget*> m_aItems;
    std::vector<QWidget*> m_aControlWidgets; // by template position; nullptr while not created
    std::map<int, std::size_t> m_aDeferred;  // control ID to template position, until created
    std::function<bool(const DialogControl&)> m_isDeferred;
    struct PendingSetUp
    {
        QPointer<QObject> pContext;
        std::function<void(QWidget&)> setUp;
    };
    std::map<int, std::vector<PendingSetUp>> m_aSetUps; // waiting for their control
    bool m_bCreated = false;
    bool m_bEnded = false;
    int m_nResult = -1;
};

// Gives the application's font (the menu bar and menus, message boxes, the windows Qt lays out
// itself) the family that template nTemplateId's font is drawn in, at the size the system gives.
// Needs a QApplication; call it before the first window is made.
void UseTemplateFontFamilyEverywhere(int nTemplateId);
