// Putting the settings held in memory back to what a first run has, so that a save after the
// factory reset writes first-run values, not the old ones.
#pragma once

class Main;

namespace ferrovane::updates {

// Every setting as a first run without a settings file leaves it: the defaults, the factory
// file-type map, no URL history, lists or skip rules, no stored proxy password. Writes nothing.
void resetSettingsToFirstRun(Main& app);

} // namespace ferrovane::updates
