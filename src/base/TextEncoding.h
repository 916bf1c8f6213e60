// A text encoding by its ICU converter name; nil when no name is set.
#pragma once

#include <QString>

namespace ferrovane {

class TextEncoding {
public:
    TextEncoding() = default;
    explicit TextEncoding(QString name)
        : m_name(std::move(name))
    {
    }
    bool isNil() const { return m_name.isEmpty(); }
    const QString& name() const { return m_name; }
    bool operator==(const TextEncoding&) const = default;

private:
    QString m_name;
};

} // namespace ferrovane
