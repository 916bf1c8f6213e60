// The progress window as the platform's progress display, for work that runs before any window
// is open (the migration of old files at start-up): no Cancel button, drawn at once because no
// event loop runs in between.
#pragma once

#include "platform/ProgressIndicator.h"

namespace ferrovane::updates {

class ProgressWindowIndicator : public platform::ProgressIndicator {
public:
    void show(const QString& text, int value, int maximum) override;
    void setValue(int value) override;
    void close() override;
};

// Makes the progress window the program's progress display.
void installProgressWindow();

} // namespace ferrovane::updates
