// Services of windows that are not part of the program yet. Each moves to its own folder when
// its window is built; until then it does the least the application needs.
#pragma once

namespace ferrovane::neighbours {

void showAboutBox();

} // namespace ferrovane::neighbours
