#pragma once

class QPainter;
class QRect;

// The keyboard focus mark of the skinned widgets: a white line with a black dashed line over it,
// seen on the dark and the light parts of every skin and picture. Drawn along the inside of rc.
void DrawFocusMark(QPainter& painter, const QRect& rc);
