#include "widgets/LinkOpen.h"

#include <QDesktopServices>

QUrl LinkUrl(const QString& strTarget)
{
    const QString strTrimmed = strTarget.trimmed();
    if (strTrimmed.isEmpty())
        return QUrl();
    QUrl url(strTrimmed, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty())
        return url;
    // No scheme: a bare host name and path, taken as a web address. Anything that looks like a
    // local path stays without a scheme and is refused.
    if (strTrimmed.startsWith(QLatin1Char('/')) || strTrimmed.startsWith(QLatin1Char('\\')) ||
        strTrimmed.startsWith(QLatin1Char('.')) || strTrimmed.contains(QLatin1Char('\\')))
        return QUrl();
    return QUrl(QStringLiteral("http://") + strTrimmed, QUrl::StrictMode);
}

bool IsOpenableLink(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString strScheme = url.scheme().toLower();
    if (strScheme == QLatin1String("http") || strScheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (strScheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return false;
}

bool OpenLink(const QString& strTarget)
{
    const QUrl url = LinkUrl(strTarget);
    if (!IsOpenableLink(url))
        return false;
    return QDesktopServices::openUrl(url);
}
