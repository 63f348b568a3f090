#pragma once

#include "editor/PictureView.h"

#include <QFont>
#include <QRect>

#include <span>

// The names picture: the model's names template from the resources with every text drawn on
// it in red, 14 points (19 pixels at 96 dpi) of "Arial" (on Linux its metric twin, Liberation
// Sans, through the font configuration), then laid on white. User-interface thread only.
class CNamesPicture final : public INamesPictureView
{
public:
    CNamesPicture() = default;

    PicturePixels DrawNamesPicture(int nModel, std::span<const PlacedText> aTexts) override;

    // The font the texts are drawn in.
    static QFont NamesFont();
    // The rectangle a text's lines cover on the picture, as drawn.
    static QRect TextRect(const PlacedText& text);
};
