#pragma once

// Dialog templates are laid out as if the screen had 96 dots per inch: a font of p points is
// -(p * 96 / 72 + 0.5) pixels high, and dialog units convert with the font's base units.

// Pixel height (negative, as a font request) of a font given in points.
int FontPixelHeight(int nPoints);

struct DialogUnits
{
    int nCharWidth = 0;
    int nCharHeight = 0;

    // From the pixel width of the 52 letters "a".."z" "A".."Z" and the character height.
    static DialogUnits FromFont(int nAlphabetWidth, int nCharHeight);
    int X(int nDlu) const; // nearest pixel of x * width / 4
    int Y(int nDlu) const; // nearest pixel of y * height / 8
};

inline constexpr const char* kDialogUnitAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
