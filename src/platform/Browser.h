// Opens web pages in the user's default browser.
#pragma once

#include <QList>
#include <QUrl>

#include "platform/Seam.h"

namespace ferrovane::platform {

class Browser {
public:
    virtual ~Browser() = default;
    virtual bool open(const QUrl& url) = 0;
};

// True for a valid http or https address, the only ones given to the browser.
bool isWebAddress(const QUrl& url);

// Opens url when it is a web address; anything else is refused.
bool openInBrowser(const QUrl& url);

class RecordingBrowser : public Browser {
public:
    bool open(const QUrl& url) override
    {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};

// A browser that cannot be started, as on a system without one.
class MissingBrowser : public Browser {
public:
    bool open(const QUrl& url) override
    {
        tried << url;
        return false;
    }
    QList<QUrl> tried;
};

template <>
Browser& Seam<Browser>::defaultInstance();

} // namespace ferrovane::platform
