#pragma once

#include <QColor>
#include <QCursor>
#include <QLabel>
#include <QTimer>

#include <optional>

// A static text with its own colours and font, optional transparency (drawn straight onto the
// parent's pixels), flashing, 3D text, rotation and web or mail links.
//
// Every setter returns the label for chaining and repaints the label and the parent's area under
// it, so a transparent label never leaves old letters behind.
class CLabel : public QLabel
{
    Q_OBJECT

public:
    // Notification code sent with the label's ID when a click is passed to the parent.
    static constexpr int kClickedNotification = 0x8200;
    static constexpr int kDefaultFlashPeriodMs = 500;

    // Layout of the text, from the static style.
    enum class TextStyle
    {
        Left,       // left aligned, word wrap
        Centre,     // centred, word wrap
        Right,      // right aligned, word wrap
        LeftNoWrap, // left aligned, one line
    };

    enum class FlashMode
    {
        None,
        Text,
        Background,
    };

    enum class LinkKind
    {
        None,
        Web,
        Mail,
    };

    // The font as a description: nHeight < 0 is the character height in pixels, > 0 the cell
    // height, 0 the default; escapement and orientation in tenths of a degree; weight 400
    // normal, 700 bold.
    struct FontDescription
    {
        int nHeight = 0;
        int nWidth = 0;
        int nEscapement = 0;
        int nOrientation = 0;
        int nWeight = 400;
        bool bItalic = false;
        bool bUnderline = false;
        bool bStrikeOut = false;
        int nCharSet = 1;
        QString strFaceName;
    };

    // bCentreImage: one line centred both ways (centred horizontally only when the text holds
    // "\r\n").
    explicit CLabel(QWidget* pParent, int nId = -1, const QString& strText = QString(),
                    TextStyle textStyle = TextStyle::Left, bool bCentreImage = false);

    int Id() const { return m_nId; }

    CLabel& SetBackground(const QColor& colour, const QColor& colourSecond = QColor(),
                          bool bGradient = false);
    CLabel& SetTextColour(const QColor& colour);
    CLabel& SetText(const QString& strText);
    CLabel& SetFontBold(bool bBold);
    CLabel& SetFontUnderline(bool bUnderline);
    CLabel& SetFontItalic(bool bItalic);
    CLabel& SetFontSize(int nPoints);
    CLabel& SetSunken(bool bSunken);
    CLabel& SetBorder(bool bBorder);
    CLabel& SetTransparent(bool bTransparent);
    // nCount flashes (hidden then shown), -1 for ever.
    CLabel& FlashText(bool bOn, int nPeriodMs = kDefaultFlashPeriodMs, int nCount = -1);
    CLabel& FlashBackground(bool bOn);
    CLabel& SetLink(bool bOn, bool bNotifyParent);
    CLabel& SetLinkCursor(const QCursor& cursor);
    CLabel& SetText3D(bool bOn, bool bRaised = false);
    CLabel& SetRotation(int nDegrees, bool bOn);
    CLabel& SetHighlightColour(const QColor& colour);
    CLabel& SetFontDescription(const FontDescription& description);
    CLabel& SetMailLink(bool bOn, bool bNotifyParent);
    CLabel& SetLinkTarget(const QString& strTarget);
    CLabel& SetFontName(const QString& strFaceName, int nCharSet = 1);

    void SetTextStyle(TextStyle textStyle, bool bCentreImage = false);

    TextStyle GetTextStyle() const { return m_textStyle; }
    const QString& StoredText() const { return m_strText; }
    const FontDescription& Description() const { return m_fontDescription; }
    const QColor& TextColour() const { return m_textColour; }
    bool IsTransparent() const { return m_bTransparent; }
    FlashMode Flashing() const { return m_flashMode; }
    bool IsFlashShown() const { return m_bFlashShown; }
    LinkKind Link() const { return m_linkKind; }

    // One tick of the flash timer: toggles the phase; a counted text flash that runs out stops
    // with the stored text shown.
    void OnFlashTimer();

signals:
    // Sent instead of opening the link when the parent is to be notified.
    void Notification(int nCode, int nId);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    void RebuildFont();
    void RedrawWithParent();
    void StopFlash();
    void UpdateFrame();
    void DrawBackground(QPainter& painter) const;
    void DrawText(QPainter& painter) const;
    int TextFlags(const QString& strText) const;

    int m_nId;
    TextStyle m_textStyle;
    bool m_bCentreImage;
    QColor m_textColour;
    QColor m_highlightColour = QColor(0xFF, 0xFF, 0xFF);
    QColor m_defaultBackground;
    std::optional<QColor> m_backgroundBrush;
    QColor m_background = QColor(0, 0, 0);
    QColor m_backgroundSecond = QColor(0, 0, 0);
    bool m_bGradient = false;
    FontDescription m_fontDescription;
    bool m_bTransparent = false;
    bool m_bSunken = false;
    bool m_bBorder = false;
    bool m_bText3D = false;
    bool m_bRaised = false;
    bool m_bRotation = false;
    FlashMode m_flashMode = FlashMode::None;
    bool m_bFlashShown = true;
    int m_nFlashCount = -1;
    QTimer m_timerFlash;
    LinkKind m_linkKind = LinkKind::None;
    bool m_bNotifyParent = false;
    QString m_strLinkTarget;
    std::optional<QCursor> m_linkCursor;
    QString m_strText;
};
