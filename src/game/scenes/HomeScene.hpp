#pragma once
// The home screen: title, the menu that slides in (levels, classic, music, sound, privacy)
// and the quit dialog.

namespace scenes {

void BuildHomeScene();

} // namespace scenes
