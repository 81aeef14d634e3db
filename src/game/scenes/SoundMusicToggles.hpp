#pragma once
// The music and sound toggle buttons a screen offers, with the controller that shows and
// flips the stored settings.

#include "engine/GameObject.hpp"
#include "engine/Math.hpp"
#include "game/sound/SoundMusicButtonControll.hpp"

namespace scenes {

// Two icon buttons, "MusicButton" and "SoundButton", centred at the given points of `parent`,
// wired to a SoundMusicButtonControll on `host`. The host should be an object that is active
// whenever the screen is, so the stored settings reach the players as the screen starts.
game::SoundMusicButtonControll* BuildSoundMusicToggles(engine::GameObject* host,
                                                       engine::GameObject* parent,
                                                       engine::Vec2 musicAt, engine::Vec2 soundAt);

} // namespace scenes
