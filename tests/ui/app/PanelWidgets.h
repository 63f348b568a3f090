#pragma once

#include "app/SorvantineDlg.h"
#include "res/ResourceIds.h"

#include <QScrollBar>
#include <QWidget>

#include <vector>

namespace test_support
{

// Scrolls the window to its end, when it scrolls at all.
inline void ScrollToEnd(CSorvantineDlg& dlg)
{
    if (dlg.ScrollBar() != nullptr)
        for (int i = 0; i < 20; ++i)
            dlg.ScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
}

struct ShownWidget
{
    int nId;
    QWidget* pWidget;
    QRect rect; // in the window's coordinates
};

// The shown widgets of the property panel and the buttons beside it (not the hot spots or the
// pictures behind them).
inline std::vector<ShownWidget> ShownPanelWidgets(CSorvantineDlg& dlg)
{
    std::vector<ShownWidget> aShown;
    for (QWidget* pWidget : dlg.Client()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    {
        const int nId = pWidget->objectName().mid(3).toInt();
        if (pWidget->isHidden() || nId < 1000 || nId > 1460 || (nId >= 1300 && nId < 1460) ||
            nId == kIdcPicture || nId == kIdcStartPicture)
            continue;
        aShown.push_back({nId, pWidget, QRect(pWidget->mapTo(&dlg, QPoint(0, 0)), pWidget->size())});
    }
    return aShown;
}

} // namespace test_support
