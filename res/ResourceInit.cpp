#include "ResourceInit.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterImages()
{
    Q_INIT_RESOURCE(sorvantine_start);
    Q_INIT_RESOURCE(sorvantine);
}

void InitSorvantineResources()
{
    static const bool bRegistered = (RegisterImages(), true);
    (void)bRegistered;
}
