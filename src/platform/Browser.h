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

// Opens url when it is an http or https address; anything else is refused.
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

template <>
Browser& Seam<Browser>::defaultInstance();

} // namespace ferrovane::platform
