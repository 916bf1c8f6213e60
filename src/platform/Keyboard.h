// The modifier keys held at this moment (the Command key of the crawl window is Ctrl).
#pragma once

#include <Qt>

#include "platform/Seam.h"

namespace ferrovane::platform {

class Keyboard {
public:
    virtual ~Keyboard() = default;
    virtual Qt::KeyboardModifiers modifiers() const = 0;
};

inline Qt::KeyboardModifiers keyboardModifiers()
{
    return Seam<Keyboard>::get().modifiers();
}

// Holds whatever the test sets.
class FixedKeyboard : public Keyboard {
public:
    Qt::KeyboardModifiers modifiers() const override { return held; }
    Qt::KeyboardModifiers held = Qt::NoModifier;
};

// Asks the window system; no modifiers without a GUI application.
template <>
Keyboard& Seam<Keyboard>::defaultInstance();

} // namespace ferrovane::platform
