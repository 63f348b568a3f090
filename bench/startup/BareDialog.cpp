// The baseline of the start-up benchmark: an empty QDialog of a given size, shown modally, that
// reports its first paint the way the program does under SORVANTINE_SHOWN_PROBE=exit and ends.
// With --text it also shows one line of text in the dialog font, so that it pays for the font
// system's start as every window with text does.
// Usage: bench_bare_dialog <width>x<height> [--text]
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMetaObject>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace
{

class CFirstPaint final : public QObject
{
public:
    explicit CFirstPaint(QDialog& dlg) : m_dlg(dlg) {}

    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pObject == &m_dlg && pEvent->type() == QEvent::Paint && !m_bSeen)
        {
            m_bSeen = true;
            QMetaObject::invokeMethod(
                this, [this] { Report(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Report()
    {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        std::printf("shown %lld %dx%d\n", static_cast<long long>(ns.count()), m_dlg.width(), m_dlg.height());
        std::fflush(stdout);
        m_dlg.done(0);
    }

    QDialog& m_dlg;
    bool m_bSeen = false;
};

} // namespace

int main(int argc, char** argv)
{
    int nWidth = 0;
    int nHeight = 0;
    const bool bText = argc == 3 && std::strcmp(argv[2], "--text") == 0;
    if ((argc != 2 && !bText) || std::sscanf(argv[1], "%dx%d", &nWidth, &nHeight) != 2 || nWidth <= 0 ||
        nHeight <= 0)
    {
        std::fprintf(stderr, "usage: bench_bare_dialog <width>x<height> [--text]\n");
        return 2;
    }
    QApplication app(argc, argv);
    QDialog dlg;
    dlg.setWindowTitle(QStringLiteral("Bare"));
    dlg.resize(nWidth, nHeight);
    if (bText)
    {
        auto* pLabel = new QLabel(QStringLiteral("Sorvantine"), &dlg);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(11);
        pLabel->setFont(font);
        pLabel->move(10, 10);
    }
    CFirstPaint probe(dlg);
    dlg.installEventFilter(&probe);
    dlg.exec();
    return 0;
}
