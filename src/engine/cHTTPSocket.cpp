/*
 * Sounds a beep when the inherited Connect calls this handler.
 */
#include "engine/cHTTPSocket.h"

#include "platform/Beep.h"

void TestClass::Event_Connected()
{
    ferrovane::platform::beep();
}
