#pragma once

namespace VelkorUpdater {

// Gives the whole program the light look whatever the desktop's theme: the updater's window and texts are drawn
// for a light background only.
void selectLightAppearance();

} // namespace VelkorUpdater
