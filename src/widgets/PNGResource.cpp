#include "widgets/PNGResource.h"

#include "widgets/ResourcePath.h"

bool CPNGResource::Load(int nId, const QString& strType)
{
    QString strPath;
    if (strType.compare(QLatin1String(kTypePng), Qt::CaseInsensitive) == 0)
        strPath = PngResourcePath(nId);
    else if (strType.compare(QLatin1String(kTypeBitmap), Qt::CaseInsensitive) == 0)
        strPath = BitmapResourcePath(nId);
    else if (strType.compare(QLatin1String(kTypeIcon), Qt::CaseInsensitive) == 0)
        strPath = IconResourcePath(nId);
    else
    {
        Empty();
        return false;
    }
    Attach(LoadResourceImage(strPath));
    return !IsNull();
}
