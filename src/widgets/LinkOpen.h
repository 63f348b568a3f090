#pragma once

#include <QString>
#include <QUrl>

// Opening a label's link target with the desktop's default handler. Only web and mail
// addresses are opened: a target taken from a label's text must never start a program or open
// a local file.

// The URL for a link target; a target without a scheme ("www.example.com") is a web address.
QUrl LinkUrl(const QString& strTarget);
// True for valid http, https and mailto URLs.
bool IsOpenableLink(const QUrl& url);
// Opens the target when it is openable; false when it was refused or could not be opened.
bool OpenLink(const QString& strTarget);
