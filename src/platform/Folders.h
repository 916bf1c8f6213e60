// The user's standard folders.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/Seam.h"

namespace ferrovane::platform {

class Folders {
public:
    virtual ~Folders() = default;
    // Where programs keep their settings (~/.config).
    virtual QString preferences() const = 0;
    // Where programs keep their support data (~/.local/share).
    virtual QString applicationSupport() const = 0;
    virtual QString documents() const = 0;
    virtual QString home() const = 0;
    virtual QString desktop() const = 0;
    virtual QString temporary() const = 0;
    // The folder that holds the program's executable.
    virtual QString application() const = 0;
    // The folders where an installed program keeps its own files, its user guide among them:
    // share/ferrovane beside the executable's folder first, then in each of the desktop's data
    // folders (XDG_DATA_HOME, XDG_DATA_DIRS).
    virtual QStringList applicationData() const = 0;
};

inline Folders& folders()
{
    return Seam<Folders>::get();
}

// Every folder under one root, as tests want them.
class RootedFolders : public Folders {
public:
    explicit RootedFolders(QString root)
        : m_root(std::move(root))
    {
    }
    QString preferences() const override { return m_root + QStringLiteral("/config"); }
    QString applicationSupport() const override { return m_root + QStringLiteral("/share"); }
    QString documents() const override { return m_root + QStringLiteral("/Documents"); }
    QString home() const override { return m_root; }
    QString desktop() const override { return m_root + QStringLiteral("/Desktop"); }
    QString temporary() const override { return m_root + QStringLiteral("/tmp"); }
    QString application() const override { return m_root + QStringLiteral("/app"); }
    QStringList applicationData() const override { return {m_root + QStringLiteral("/data/ferrovane")}; }

private:
    QString m_root;
};

template <>
Folders& Seam<Folders>::defaultInstance();

} // namespace ferrovane::platform
