#include "app/StateDump.hpp"

#include "engine/Time.hpp"
#include "game/ads/AdController.hpp"
#include "game/board/GribManager.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/flow/WatchAdBooster.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/GameController.hpp"
#include "game/screen/ScreenLayout.hpp"

#include <cstdio>

namespace app {

std::string PlayStateJson(double time) {
    using namespace game;
    GameController* gc = GameController::action;
    GribManager* gm = GribManager::cell;
    JewelSpawner* sp = JewelSpawner::spawn;
    char head[256];
    std::snprintf(head, sizeof head,
                  "{\"t\": %.3f, \"GameState\": %d, \"GameTime\": %d, \"Score\": %d, "
                  "\"CellNotEmpty\": %d, \"isStar\": %s, \"Map\": [",
                  time, gc ? gc->GameState : 0, Timer::timer ? Timer::timer->GameTime : 0,
                  PLayerInfo::Info ? PLayerInfo::Info->Score : 0, gc ? gc->CellNotEmpty : 0,
                  gc && gc->isStar ? "true" : "false");
    std::string out = head;
    for (int x = 0; x < BOARD_W; ++x) {
        out += x ? ", [" : "[";
        for (int y = 0; y < BOARD_H; ++y) {
            if (y) out += ", ";
            out += std::to_string(gm ? gm->Map[size_t(x)][size_t(y)] : 0);
        }
        out += "]";
    }
    out += "], \"squares\": [";
    bool first = true;
    for (int x = 0; x < BOARD_W && gm; ++x) {
        for (int y = 0; y < BOARD_H; ++y) {
            CellObj* c = gm->GribCellObj[size_t(x)][size_t(y)].get();
            if (!c) continue;
            char cellPart[128];
            std::snprintf(
                cellPart, sizeof cellPart,
                "%s{\"x\": %d, \"y\": %d, \"CellType\": %d, \"CellEffect\": %d, \"jewel\": ",
                first ? "" : ", ", x, y, c->cell.CellType, c->cell.CellEffect);
            out += cellPart;
            first = false;
            JewelObj* j = sp ? sp->JewelGribScript[size_t(x)][size_t(y)].get() : nullptr;
            if (j) {
                char jewelPart[96];
                std::snprintf(jewelPart, sizeof jewelPart,
                              "{\"JewelType\": %d, \"JewelPower\": %d}}", j->jewel.JewelType,
                              j->jewel.JewelPower);
                out += jewelPart;
            } else {
                out += "null}";
            }
        }
    }
    out += "]";
    // Boosters, the offer popup and the ad controller's flags.
    auto flag = [](bool b) { return b ? "true" : "false"; };
    Timer* timer = Timer::timer;
    WatchAdBooster* offer = timer ? timer->watchAdBooster.get() : nullptr;
    AdController* ads = AdController::controller;
    char extras[512];
    std::snprintf(extras, sizeof extras,
                  ", \"currentBooster\": %d, \"isMultiColorAvailable\": %s, \"isRawAvailable\": %s"
                  ", \"whichBoosterType\": %d, \"admobOn\": %s, \"isRewardAd\": %s"
                  ", \"isIntrShowing\": %s, \"isBottomBannerShowing\": %s, \"onShareTouch\": %s",
                  gc ? int(gc->currentBooster) : 0, flag(gc && gc->isMultiColorAvailable),
                  flag(gc && gc->isRawAvailable),
                  offer ? offer->whichBoosterType : WatchAdBooster::REWARD_NONE,
                  flag(ads && ads->admobOn), flag(ads && ads->isRewardAd),
                  flag(ads && ads->isIntrShowing), flag(ads && ads->isBottomBannerShowing),
                  flag(ads && ads->onShareTouch));
    out += extras;
    out += ", \"window\": [" + std::to_string(engine::Screen::width) + ", " +
           std::to_string(engine::Screen::height) +
           "], \"layout\": " + ScreenLayout::Json(ScreenLayout::Collect()) + "}";
    return out;
}

} // namespace app
