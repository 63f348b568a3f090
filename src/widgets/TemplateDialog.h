#pragma once

#include "widgets/DialogUnits.h"

#include <QDialog>
#include <QFont>
#include <QRect>

#include <map>

struct DialogTemplate;
struct DialogControl;

// A dialog built from one of the program's templates, laid out as if the screen had 96 dots per
// inch whatever the system's font scaling: the template's font gets -(points * 96 / 72 + 0.5)
// pixels, its base units convert every rectangle, and every control gets the font. Controls are
// children of Client() with objectName "ctl<ID>"; push buttons are skin buttons whose clicks, like
// every other command, arrive at OnCommand.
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

    QWidget* GetDlgItem(int nId) const;
    template <class T> T* Item(int nId) const { return qobject_cast<T*>(GetDlgItem(nId)); }

    QWidget* Client() const { return m_pClient; }
    const DialogUnits& Units() const { return m_units; }
    const QFont& TemplateFont() const { return m_font; }
    // Pixel size of the template's client area.
    QSize TemplateSize() const { return m_templateSize; }
    // A template rectangle in client pixels.
    QRect TemplateRect(const DialogControl& control) const;
    const DialogTemplate* Template() const { return m_pTemplate; }

    // Skins push button nId with four bitmaps, the caption in bold "Verdana" and the system's
    // grey text when disabled; returns it (nullptr when the template has no such button).
    class CxSkinButton* SkinButton(int nId, int nNormal, int nPressed, int nHover, int nDisabled);

protected:
    // Creates the controls from the template (once); DoModal runs it before OnInitDialog.
    void CreateControls();
    virtual bool OnInitDialog() { return true; }
    // Enter: the default button's command. Escape and the close box: OnCancel.
    virtual void OnOK() { EndDialog(1); }
    virtual void OnCancel() { EndDialog(2); }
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

    int m_nTemplateId;
    const DialogTemplate* m_pTemplate = nullptr;
    QWidget* m_pClient = nullptr;
    QFont m_font;
    DialogUnits m_units;
    QSize m_templateSize;
    std::map<int, QWidget*> m_aItems;
    bool m_bCreated = false;
    bool m_bEnded = false;
    int m_nResult = -1;
};
