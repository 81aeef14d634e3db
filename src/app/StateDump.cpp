/*
 * Describes the current screen as a single JSON object, pieced together as text. StateJson picks
 * the fields by the active scene's name: the play scene is handed to PlayStateJson, while the map,
 * home and splash scenes add their own fields around the shared window and layout. The game's
 * state is read through global pointers that may be null, and zero, false, null or an empty list
 * then stands in, so the JSON keeps its shape.
 */
#include "app/StateDump.hpp"

#include "app/ScreenLayout.hpp"
#include "engine/GameObject.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Renderer.hpp"
#include "engine/SceneManager.hpp"
#include "engine/Time.hpp"
#include "engine/UI.hpp"
#include "game/ads/AdController.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/board/GribManager.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/flow/WatchAdBooster.hpp"
#include "game/map/CameraMovement.hpp"
#include "game/map/DataLoader.hpp"
#include "game/navigation/LoadWaiting.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/progress/PrefKeys.hpp"
#include "game/rules/GameController.hpp"
#include "game/scenes/SplashScene.hpp"

#include <cmath>
#include <cstdio>

namespace app {

// Builds the text in order: head, Map, squares, flags, then window and layout. The brace opened in
// the head is closed by the last piece, so a new field must go before that.
std::string PlayStateJson(double time) {
    using namespace game;
    GameController* gc = GameController::action;
    GribManager* gm = GribManager::cell;
    JewelSpawner* sp = JewelSpawner::spawn;
    // snprintf cuts off what does not fit, which would leave broken JSON: a field added to this
    // format needs room here. The same goes for the other fixed buffers below.
    char head[256];
    std::snprintf(head, sizeof head,
                  "{\"t\": %.3f, \"GameState\": %d, \"GameTime\": %d, \"Score\": %d, "
                  "\"CellNotEmpty\": %d, \"isStar\": %s, \"Map\": [",
                  time, gc ? int(gc->GameState) : 0, Timer::timer ? Timer::timer->GameTime : 0,
                  PLayerInfo::Info ? PLayerInfo::Info->Score : 0, gc ? gc->CellNotEmpty : 0,
                  gc && gc->isStar ? "true" : "false");
    std::string out = head;
    // The outer array runs over x and the inner one over y, so an entry is read as Map[x][y].
    // Without a board the same grid is written, filled with zeros.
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
    // Testing gm in the loop condition leaves the list empty when there is no board.
    for (int x = 0; x < BOARD_W && gm; ++x) {
        for (int y = 0; y < BOARD_H; ++y) {
            CellObj* c = gm->GribCellObj[size_t(x)][size_t(y)].get();
            // Places without a cell are left out, so a square's position in the list says nothing
            // about where it is; that is why x and y are written with it.
            if (!c) continue;
            char cellPart[128];
            // Ends right after the jewel key with the object still open; both branches below
            // supply the value and the closing brace.
            std::snprintf(
                cellPart, sizeof cellPart,
                "%s{\"x\": %d, \"y\": %d, \"CellType\": %d, \"CellEffect\": %d, \"jewel\": ",
                first ? "" : ", ", x, y, c->cell.CellType, c->cell.CellEffect);
            out += cellPart;
            // Set once a square has really been written. A comma chosen by x and y would go wrong
            // when the first places hold no cell.
            first = false;
            JewelObj* j = sp ? sp->JewelGribScript[size_t(x)][size_t(y)].get() : nullptr;
            if (j) {
                char jewelPart[96];
                // The first closing brace ends the jewel, the second the square around it.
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
    // Reached through the timer, so a missing timer and a missing offer both end up as
    // REWARD_NONE.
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

namespace {

const char* Bool(bool b) {
    return b ? "true" : "false";
}

// JSON has no infinity and no NaN: a number that is not finite is written as null, never as a
// made-up value, so a reader sees that there was no place to report.
std::string Number(double value, const char* format) {
    // The format must hold exactly one conversion, for a double, since the value is passed on as
    // one.
    if (!std::isfinite(value)) return "null";
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Returns a fragment, not a whole object: it starts with a comma, so it must follow an earlier
// field, and it leaves the outer brace to the caller.
std::string MapFields() {
    using namespace game;
    char text[320];
    CameraMovement* cam = CameraMovement::mcamera;
    engine::Camera* view = engine::Camera::main;
    float camY = view ? view->transform().position().y : 0.0f;
    engine::Vec3 marker =
        cam && cam->StarPoint ? cam->StarPoint->transform().localPosition : engine::Vec3{};
    // Kept as text because the field is either a number or the bare word null.
    std::string popupLevel =
        cam && cam->isPopup && cam->map ? std::to_string(cam->map->Level) : "null";
    const double lastY = engine::PlayerPrefs::GetFloat(keys::LASTPOS, keys::LASTPOS_DEFAULT);
    const double lastX = engine::PlayerPrefs::GetFloat(keys::LASTPOSX, keys::LASTPOSX_DEFAULT);
    std::string out =
        ", \"cameraY\": " + Number(double(camY), "%.4f") + ", \"LASTPOS\": " + Number(lastY, "%g") +
        ", \"LASTPOSX\": " + Number(lastX, "%g") + ", \"StarPoint\": [" +
        Number(double(marker.x), "%.3f") + ", " + Number(double(marker.y), "%.3f") +
        "], \"isPopup\": " + Bool(cam && cam->isPopup) + ", \"popupLevel\": " + popupLevel +
        ", \"enableclick\": " + Bool(DataLoader::enableclick) + ", \"buttons\": [";
    DataLoader* data = DataLoader::Data;
    float half = view ? view->ViewHalfSize().y : 0.0f;
    bool first = true;
    // The index ties three things together: button i, progress entry i and level i + 1. The
    // progress list therefore needs an entry for each button in listmap.
    for (size_t i = 0; data && view && i < data->listmap.size(); ++i) {
        engine::GameObject* button = data->listmap[i].get();
        if (!button || !button->activeInHierarchy()) continue;
        // On screen: any part of the button within the view's height.
        float y = button->transform().position().y;
        // A button reaches 0.45 above and below its centre. With camY = 10 and half = 4 the view
        // starts at 6: a button at 5.6 reaches 6.05 and is kept, one at 5.5 reaches 5.95 and is
        // skipped.
        if (y + 0.45f < camY - half || y - 0.45f > camY + half) continue;
        const Player& p = DataLoader::Progress()[i];
        std::snprintf(text, sizeof text, "%s{\"level\": %d, \"locked\": %s, \"stars\": %d}",
                      first ? "" : ", ", int(i) + 1, Bool(p.Locked), p.Stars);
        out += text;
        first = false;
    }
    return out + "]";
}

} // namespace

std::string StateJson(double time) {
    const std::string& scene = engine::SceneManager::ActiveScene();
    char head[160];
    // The scene name goes between the quotes unescaped, so it must not contain a quote or a
    // backslash.
    std::snprintf(head, sizeof head, "{\"t\": %.3f, \"scene\": \"%s\"", time, scene.c_str());
    if (scene == "PlayScene") {
        // The play screen's own line, with the scene after its time.
        std::string play = PlayStateJson(time);
        // Drops the play line's own opening brace and time, which head already holds. From {"t":
        // 1.500, "GameState": 0 the part kept starts at the first comma, giving {"t": 1.500,
        // "scene": "PlayScene", "GameState": 0. This relies on PlayStateJson writing t first.
        size_t cut = play.find(", ");
        return std::string(head) + play.substr(cut);
    }
    std::string out = head;
    if (scene == "MapScene") out += MapFields();
    if (scene == "HomeScene")
        out += std::string(", \"quitDialog\": ") +
               Bool(engine::GameObject::Find("PopupAlert") != nullptr);
    // Every screen ends with where its parts are, as the play screen does.
    out += ", \"window\": [" + std::to_string(engine::Screen::width) + ", " +
           std::to_string(engine::Screen::height) +
           "], \"layout\": " + app::ScreenLayout::Json(app::ScreenLayout::Collect());
    // How full the splash's loading bar is, and how much of the pictures home waits for are
    // drawn.
    if (scene == scenes::SPLASH_SCENE) {
        // A missing loader, component or bar reads as 0, the same as an empty bar.
        engine::GameObject* loader = engine::GameObject::Find("LoadWaiting");
        game::LoadWaiting* waiting = loader ? loader->GetComponent<game::LoadWaiting>() : nullptr;
        out += ", \"loadbar\": " +
               Number(waiting && waiting->loadbar ? double(waiting->loadbar->fillAmount()) : 0.0,
                      "%.4f") +
               ", \"pictures\": " + Number(double(art::SpriteBank::Progress()), "%.4f");
    }
    return out + "}";
}

} // namespace app
