#pragma once
// The play screen's state as one JSON object, for --dump-state, tests and bug reports.

#include <string>

namespace app {

// {"t": ..., "GameState": ..., "GameTime": ..., "Score": ..., "CellNotEmpty": ..., "isStar": ...,
//  "Map": [[9 codes of column 0], ... 7 columns], "squares": [{"x","y","CellType","CellEffect",
//  "jewel": {"JewelType","JewelPower"} or null}, ...], "window": [w, h], "layout": {"board":
//  [x, y, w, h], "topBar": ..., "<button or panel>": ...}}; "{}"-like fields read 0 when the
// play screen is not loaded. Layout rectangles are window pixels with a top-left origin.
std::string PlayStateJson(double time);

// The state of whichever screen is on, as one JSON line for --dump-state: always "t" and
// "scene" (the scene's name). The play screen adds PlayStateJson's fields; the level map adds
// "cameraY", "LASTPOS", "LASTPOSX", "StarPoint" ([x, y] of the star marker), "isPopup",
// "popupLevel" (or null), "enableclick" and "buttons" ([{"level", "locked", "stars"}] of the
// buttons on screen); the home screen adds "quitDialog" (shown or not). Every screen then
// ends with "window" and "layout", as PlayStateJson gives them.
std::string StateJson(double time);

} // namespace app
