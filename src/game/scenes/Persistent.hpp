#pragma once
// The controllers every screen brings along: navigation, music, sound and ads. The first copy
// of each survives scene loads; the copies later scenes bring destroy themselves. The music
// and sound players come first, so they are awake before the controllers that call them.

namespace scenes {

void BuildPersistentControllers();

} // namespace scenes
