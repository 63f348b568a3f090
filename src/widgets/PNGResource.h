#pragma once

#include "widgets/GdiPlusBitmap.h"

#include <QString>

// A decoded image loaded from the program's resources by resource ID and type.
class CPNGResource : public CGdiPlusBitmap
{
public:
    static constexpr const char* kTypePng = "PNG";
    static constexpr const char* kTypeBitmap = "BITMAP";
    static constexpr const char* kTypeIcon = "ICON";

    CPNGResource() = default;

    // Types: "PNG" (the program's PNG images), "BITMAP" and "ICON". Returns true when the resource
    // exists and decodes; otherwise false and the object holds no image.
    bool Load(int nId, const QString& strType = QString::fromLatin1(kTypePng));
};
