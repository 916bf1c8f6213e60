// A handle on a file or folder by path; a default-constructed handle is nil.
#pragma once

#include <QString>

namespace ferrovane {

class FolderItem {
public:
    FolderItem() = default;
    explicit FolderItem(QString path)
        : m_path(std::move(path))
    {
    }

    bool isNil() const { return m_path.isEmpty(); }
    const QString& path() const { return m_path; }
    QString name() const;

    // The item named name inside this folder; nil when this handle is nil or name is empty
    // or holds a path separator.
    FolderItem child(const QString& name) const;
    FolderItem parent() const;
    bool exists() const;
    bool isFolder() const;

    bool operator==(const FolderItem&) const = default;

private:
    QString m_path;
};

} // namespace ferrovane
