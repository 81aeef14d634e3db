#pragma once
// Every preference-store key the game uses, with its type and default.

namespace game::keys {

inline constexpr const char* DATA = "DATA";                    // text, "": progress of all levels
inline constexpr const char* ONE = "one";                      // int, 0: 1 once DATA was created
inline constexpr const char* LEVEL_COMPLETE = "LevelComplete"; // int, 0: last level won
inline constexpr const char* LASTPOS = "LASTPOS";              // float, 3.5: map scroll position
inline constexpr const char* LASTPOSX = "LASTPOSX";            // float, -2: map marker x
inline constexpr const char* RATED = "Rated";                  // int, 0: rate button pressed
inline constexpr const char* CLASSIC_HISCORE = "classichightscore"; // int, 0
inline constexpr const char* MUSIC = "MUSIC";                       // int, 0: 1 = music off
inline constexpr const char* SOUND = "SOUND";                       // int, 0: 1 = sounds muted
inline constexpr const char* BN = "BN";                      // int, absent: boss across restart
inline constexpr const char* MULTI_BOOSTER = "MultiBooster"; // int, 0: instruction shown
inline constexpr const char* RAW_BOOSTER = "RawBooster";     // int, 0: instruction shown
inline constexpr const char* MAX_FPS = "MaxFps"; // int, 0: window frames per second at most
                                                 // (0 = the display's rate; --fps overrides)
// Damaged progress text is kept here, unchanged, before anything can overwrite it.
inline constexpr const char* DATA_DAMAGED = "DATA_DAMAGED";

inline constexpr float LASTPOS_DEFAULT = 3.5f;
inline constexpr float LASTPOSX_DEFAULT = -2.0f;

} // namespace game::keys
