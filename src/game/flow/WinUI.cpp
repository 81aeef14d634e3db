/*
 * Turns the end of a level into a final score, a best score and, for a win, stars and saved
 * progress. Both screens read the shared PLayerInfo state once, when first enabled, and write
 * improvements straight into the current player record. On a win the order matters: the record's
 * best score and stars must be raised before SaveData stores it.
 */
#include "game/flow/WinUI.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "game/flow/Timer.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/progress/PlayerUtils.hpp"
#include "game/progress/ProgressList.hpp"

#include <cmath>
#include <cstdlib>

namespace game {

int WinUI::getGameScore(int playerscore, float gametime) {
    // The fraction is cut off after the sign is dropped: 40000 points with 42 seconds left give
    // 40000 + 21000 = 61000.
    return playerscore + 500 * int(std::fabs(gametime));
}

int WinUI::getBestScore(int score) {
    Player* p = PLayerInfo::MapPlayer;
    if (!p) return score;
    if (p->HightScore < score) p->HightScore = score;
    return p->HightScore;
}

int WinUI::getGameStar(int score) {
    Player* p = PLayerInfo::MapPlayer;
    if (score >= 80000) {
        if (p) p->Stars = 3;
        return 3;
    }
    if (score >= 60000) {
        // A record that already has 3 stars keeps them, while the return value still describes
        // this win alone.
        if (p && p->Stars <= 1) p->Stars = 2;
        return 2;
    }
    if (p && p->Stars == 0) p->Stars = 1;
    return 1;
}

void WinUI::OnEnable() {
    // Enabling the screen again must not score and save the same result a second time.
    if (computed_) return;
    computed_ = true;
    int gameTime = Timer::timer ? Timer::timer->GameTime : 0;
    if (TimeBonus) TimeBonus->text = std::to_string(std::abs(gameTime));
    playerScore = getGameScore(PLayerInfo::Info ? PLayerInfo::Info->Score : 0, float(gameTime));
    if (Score) Score->text = std::to_string(playerScore);
    if (Best) Best->text = std::to_string(getBestScore(playerScore));
    star = getGameStar(playerScore);
    SaveData();
}

void WinUI::Start() {
    StartRoutine(StarAnimation(star));
}

engine::Routine WinUI::StarAnimation(int starCount) {
    // Bounded by the list as well, so a screen with fewer star objects than stars earned stays
    // within range.
    for (int i = 0; i < starCount && i < int(Stargold.size()); ++i) {
        if (engine::GameObject* s = Stargold[size_t(i)].get()) s->SetActive(true);
        co_await engine::WaitForSeconds{STAR_DELAY};
    }
}

void WinUI::SaveData() {
    Player* p = PLayerInfo::MapPlayer;
    // A classic stage is not a level: storing it would replace a level's record.
    if (!p || PLayerInfo::MODE != 1) {
        engine::Log("Win in classic mode: no level record to save");
        return;
    }
    std::vector<Player>& list = ProgressList::Progress();
    if (list.empty()) ProgressList::LoadProgress();
    int n = p->Level;
    if (n < 1 || n > int(list.size())) return;
    // The current record may be the list's own entry, already up to date; only a separate copy has
    // to be written back.
    if (&list[size_t(n - 1)] != p) list[size_t(n - 1)] = *p;
    // Levels count from 1 and the list from 0, so n is the index of the following level: winning
    // level 12 updates list[11] and unlocks list[12]. The last level has none to unlock.
    if (n < PlayerUtils::LEVELS) list[size_t(n)].Locked = false;
    PlayerUtils().SaveWin(list, n);
}

void LoseUI::OnEnable() {
    if (computed_) return;
    computed_ = true;
    int score = PLayerInfo::Info ? PLayerInfo::Info->Score : 0;
    Player* p = PLayerInfo::MapPlayer;
    // Classic mode adds 5000 for each stage before the current one: stage 3 with 2000 points gives
    // 15000 + 2000 - 5000 = 12000.
    if (PLayerInfo::MODE == 1 || !p)
        playerScore = score;
    else
        playerScore = p->Level * Timer::ClassicBaseScore + score - Timer::ClassicBaseScore;
    if (Score) Score->text = std::to_string(playerScore);
    if (Best) Best->text = std::to_string(getBestScore(playerScore));
}

int LoseUI::getBestScore(int score) {
    Player* p = PLayerInfo::MapPlayer;
    if (!p) return score;
    if (PLayerInfo::MODE != 1 && p->HightScore < score) {
        p->HightScore = score;
        engine::PlayerPrefs::SetInt(PLayerInfo::KEY_CLASSIC_HISCORE, score);
    }
    return p->HightScore;
}

} // namespace game
