#pragma once
// The short notice that progress cannot be saved this session: at start when the preference
// store is read-only or could not be opened, and whenever a write fails (a full disk).

namespace scenes {

// Shows the notice over every screen for a few seconds; it survives scene loads meanwhile.
void ShowSaveNotice();
// From now on every failed write of the store shows the notice at the next frame, unless it is
// on screen already.
void ShowSaveNoticeOnFailedWrites();

} // namespace scenes
