// SDL_ttf loaded on a thread of its own is the library a plain first use loads: asking for it
// waits for the load, and asking again, or waiting again, changes nothing.

#include "backend/sdl/TtfLibrary.hpp"

#include <gtest/gtest.h>

TEST(TtfLibrary, ALoadInTheBackgroundIsTheLibraryTheFirstUseGets) {
    backend::TtfLibrary::LoadInBackground();
    // A second start while one is under way is no second load.
    backend::TtfLibrary::LoadInBackground();
    const backend::TtfLibrary* loaded = backend::TtfLibrary::Get();
    ASSERT_NE(loaded, nullptr) << "SDL_ttf is installed with the game's build dependencies";
    EXPECT_NE(loaded->RenderUTF8_Blended, nullptr);
    backend::TtfLibrary::FinishLoading();
    backend::TtfLibrary::LoadInBackground();
    backend::TtfLibrary::FinishLoading();
    EXPECT_EQ(backend::TtfLibrary::Get(), loaded);
}
