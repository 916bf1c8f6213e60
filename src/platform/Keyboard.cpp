/*
 * Supplies the default keyboard, which asks the window system anew at each call.
 */
#include "platform/Keyboard.h"

#include <QGuiApplication>

namespace ferrovane::platform {

namespace {
class SystemKeyboard : public Keyboard {
public:
    Qt::KeyboardModifiers modifiers() const override
    {
        // Reads the present key state rather than the one last reported by an event.
        return qGuiApp ? QGuiApplication::queryKeyboardModifiers() : Qt::NoModifier;
    }
};
} // namespace

template <>
Keyboard& Seam<Keyboard>::defaultInstance()
{
    static SystemKeyboard keyboard;
    return keyboard;
}

} // namespace ferrovane::platform
