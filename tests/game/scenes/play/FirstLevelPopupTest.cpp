// The first-level popup speaks of the way the level being started is won.

#include "game/progress/PLayerInfo.hpp"
#include "game/scenes/play/PlayParts.hpp"

#include <gtest/gtest.h>

using game::Player;
using game::PLayerInfo;

TEST(FirstLevelPopup, TheTextFitsTheMode) {
    // Each row pairs words the text must hold with a word that belongs to the other mode's text,
    // so a mix-up fails both checks.
    const struct {
        int mode, level;
        const char* says;
        const char* never;
    } cases[] = {
        {1, 1, "Clear every glowing", "points"},
        {1, 2, "bring the star", "points"},
        {0, 1, "Reach 5000 points\nto clear stage 1", "glowing"},
        {0, 2, "Reach 10000 points\nto clear stage 2", "star"},
    };
    for (const auto& c : cases) {
        Player record;
        record.Level = c.level;
        // FirstLevelText takes no arguments, so the mode and level must be put in place here
        // before it is called.
        PLayerInfo::Play(uint8_t(c.mode), record);
        std::string text = scenes::play::FirstLevelText();
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_EQ(text.find(c.never), std::string::npos) << text;
    }
}
