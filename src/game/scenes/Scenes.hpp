#pragma once
// The game's scenes, registered with the engine by name.

#include <string_view>

namespace engine {
class Engine;
}

namespace scenes {

void RegisterAll(engine::Engine& engine);
// Everything the engine and the game keep for the whole process (the engine's state, the
// pictures, the progress list, the level being played, the map's hand-overs, the installed ad
// SDK and share bridge, every single-instance handle) back to how a run of the game starts,
// with the product given to the engine (Product::Install), so that what ran before cannot
// change what runs next. Only while no engine exists. The sounds
// and the default progress text stay: they are made once and read the same whenever asked.
void ResetProcessState();
// The sprite groups the scene of that name shows (art::SpriteBank::Groups; the kit alone for a
// name that is no scene), for drawing the first scene's pictures before it loads.
unsigned PicturesOf(std::string_view scene);

} // namespace scenes
