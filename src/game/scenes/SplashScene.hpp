#pragma once
// The first screen: the title and a loading bar that fills, then the home screen opens.

namespace scenes {

inline constexpr const char* SPLASH_SCENE = "Splash";

void BuildSplashScene();

} // namespace scenes
