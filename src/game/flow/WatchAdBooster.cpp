/*
 * Fills the popup for a reward code and keeps that code for the watch button, so
 * SetBoosterRewardType has to run before StartPlayingAd for the ad controller to get the code of
 * the offer on show.
 */
#include "game/flow/WatchAdBooster.hpp"

#include "engine/Log.hpp"
#include "game/ads/AdController.hpp"

namespace game {

void WatchAdBooster::SetBoosterRewardType(int32_t type) {
    // Stored before the code is checked: REWARD_NONE (4) is kept too, but leaves at the return
    // below with the previous logo and texts still in place.
    whichBoosterType = type;
    struct Offer {
        const char* log;
        const engine::Sprite* logo;
        const char* main;
        const char* description;
        bool timeShown;
    };
    Offer offer;
    if (type == REWARD_EXTRA_TIME)
        offer = {"Extra Time booster ", &timeBooster, "Current time left",
                 "watch ad for more time?", true};
    else if (type == REWARD_MULTI_COLOR)
        offer = {"multicolor Booster Selected", &multicolorBooster, "watch ad for Booster?", "",
                 false};
    else if (type == REWARD_RAW)
        offer = {"raw destroy Booster Selected", &rawBooster, "watch ad for Booster?", "", false};
    else
        return;
    engine::Log(offer.log);
    if (boosterLogo) boosterLogo->sprite = *offer.logo;
    if (MainText) MainText->text = offer.main;
    if (DescriptionText) DescriptionText->text = offer.description;
    if (TimeText) TimeText->gameObject().SetActive(offer.timeShown);
}

void WatchAdBooster::StartPlayingAd() {
    if (AdController::controller) AdController::controller->showRewardVideo(whichBoosterType);
}

} // namespace game
