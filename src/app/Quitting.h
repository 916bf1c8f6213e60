// The program's quit: every window closes (each closing handler saves) and the program ends.
// Here, below the windows, so that their closing handlers can ask whether to ask; the user's
// quit, which a crawl window may refuse, is the application's (Application.h).
#pragma once

namespace ferrovane {

// Quits after every window has closed, so their closing handlers save; from the call on no
// window asks anything before it closes (termination signals, the end of the session). Asking
// again while the quit is on its way changes nothing.
void requestQuit(int exitCode);

// True once the program ends without asking: windows close as they are.
bool quittingWithoutQuestions();

// From now on windows close without asking (the event loop is ending for another reason).
void closeWithoutQuestions();

} // namespace ferrovane
