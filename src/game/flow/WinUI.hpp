#pragma once
// The win screen: final score with the time bonus, the best score, one to three stars shown one
// by one, and the saved progress. The result is computed and saved the moment the screen is
// first shown; the stars begin at its start step, so an interstitial shown with the screen
// (which freezes the game behind it) never hides them landing, and a player who quits under
// that ad keeps the win.

#include "engine/Component.hpp"
#include "engine/Routine.hpp"
#include "engine/UI.hpp"

#include <cstdint>
#include <vector>

namespace game {

class WinUI : public engine::Component {
public:
    static constexpr float STAR_DELAY = 1.7f;

    std::vector<engine::Ref<engine::GameObject>> Stargold;
    engine::Ref<engine::Text> Score;
    engine::Ref<engine::Text> TimeBonus;
    engine::Ref<engine::Text> Best;
    int32_t playerScore = 0;
    int32_t star = 0;

    void OnEnable() override;
    void Start() override;

    // playerscore + 500 for each whole second left.
    static int getGameScore(int playerscore, float gametime);
    // Raises the record's best score to `score` when higher; returns the best.
    int getBestScore(int score);
    // The stars of this win (80,000: 3, 60,000: 2, else 1); the record's stars only rise.
    int getGameStar(int score);
    engine::Routine StarAnimation(int starCount);
    // Stores the progress: the record, the next level unlocked, "LevelComplete".
    void SaveData();

private:
    bool computed_ = false;
};

class LoseUI : public engine::Component {
public:
    engine::Ref<engine::Text> Score;
    engine::Ref<engine::Text> Best;
    int32_t playerScore = 0;

    // Scores and stores the classic best the moment the screen is first shown.
    void OnEnable() override;
    // Classic mode keeps its best score; a level's best is left alone.
    int getBestScore(int score);

private:
    bool computed_ = false;
};

} // namespace game
