// A picture resource named by the engine and shown by the crawl window, which turns the name
// into pixels; the engine itself links no Qt Gui.
#pragma once

#include <QString>

namespace ferrovane {

struct Picture {
    QString name;
    bool isNil() const { return name.isEmpty(); }
    bool operator==(const Picture&) const = default;
};

namespace pictures {
inline Picture IconAlert()
{
    return {QStringLiteral("IconAlert")};
}
inline Picture IconNote()
{
    return {QStringLiteral("IconNote")};
}
} // namespace pictures

} // namespace ferrovane
