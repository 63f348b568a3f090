#pragma once

#include "res/Layout.h"

#include <span>

// The four arrow keys on the controller picture.
enum class ArrowDirection
{
    Left,
    Right,
    Up,
    Down,
};

// The place an arrow key moves to from aPlaces[nFrom]: the nearest place whose centre lies
// beyond nFrom's centre in that direction, distance measured along the arrow plus twice the
// distance across it, so that a place in line wins over a nearer one off to the side. Ties go
// to the lower index. nFrom itself when no place lies that way or nFrom is out of range.
int NearestInDirection(std::span<const PixelRect> aPlaces, int nFrom, ArrowDirection eDirection);

// The place the reading order starts at: the one whose centre is highest, then leftmost; -1
// when there is none.
int FirstInReadingOrder(std::span<const PixelRect> aPlaces);
