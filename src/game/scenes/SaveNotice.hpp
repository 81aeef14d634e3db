#pragma once
// The short notice at start that progress cannot be saved this session (the preference store
// is read-only or could not be opened).

namespace scenes {

// Shows the notice over every screen for a few seconds; it survives scene loads meanwhile.
void ShowSaveNotice();

} // namespace scenes
