#include "widgets/FocusMark.h"

#include <QPainter>
#include <QPen>
#include <QRect>

void DrawFocusMark(QPainter& painter, const QRect& rc)
{
    if (!rc.isValid())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    const QRect rcLine = rc.adjusted(0, 0, -1, -1);
    painter.setPen(QPen(Qt::white, 1, Qt::SolidLine));
    painter.drawRect(rcLine);
    QPen dashes(Qt::black, 1, Qt::CustomDashLine);
    dashes.setDashPattern({2, 2});
    painter.setPen(dashes);
    painter.drawRect(rcLine);
    painter.restore();
}
