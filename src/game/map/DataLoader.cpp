/*
 * Brings the level map up when its scene opens. Start sizes the button list and starts
 * MapButtonDrawer, which loads the progress, has insmap build a button per record, and then either
 * stays put, perhaps opening level 1's popup, or sends the star marker to the level that
 * CameraMovement::StarPointMoveIndex names. The static enableclick is the gate Map and MapKeyboard
 * check before acting on input, and it is off until the buttons stand.
 */
#include "game/map/DataLoader.hpp"

#include "engine/Animation.hpp"
#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Renderer.hpp"
#include "engine/Time.hpp"
#include "engine/UI.hpp"
#include "game/board/Ulti.hpp"
#include "game/map/CameraMovement.hpp"
#include "game/map/Map.hpp"
#include "game/map/MapCulling.hpp"
#include "game/progress/PrefKeys.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

// %g prints at most six significant digits, so even "-1.17549e-38" fits the buffer with room to
// spare.
std::string Num(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

std::string VecText(engine::Vec3 v) {
    return "(" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + ")";
}

} // namespace

void DataLoader::Awake() {
    Data = this;
}

void DataLoader::OnDestroy() {
    // Clears the pointer only if it is still this loader's, so one destroyed after another has
    // awoken leaves the newer one in place.
    if (Data == this) Data = nullptr;
    enableclick = false;
}

void DataLoader::Start() {
    engine::Time::timeScale = 1;
    // Sized before any button exists, because insmap and StarPointMove index into it without a
    // bounds check.
    listmap.assign(size_t(LEVELS), {});
    FirstRun();
    StartRoutine(MapButtonDrawer());
}

engine::Vec2 DataLoader::MapPos(int index) {
    // Index 7 (level 8) gives 7 % 5 = 2 and 7 / 5 = 1, so it sits at (0, 1.5); the last, 719, sits
    // at (2, -211.5).
    return {-2.0f + float(index % 5), 3.0f - 1.5f * float(index / 5)};
}

void DataLoader::MapPosD() {
    mappos.resize(size_t(LEVELS));
    for (int i = 0; i < LEVELS; ++i)
        mappos[size_t(i)] = MapPos(i);
}

engine::Routine DataLoader::MapButtonDrawer() {
    enableclick = false;
    MapPosD();
    if (processbar) processbar->SetFillAmount(0.3f);
    co_await engine::WaitForSeconds{0.3f};

    engine::Log("1");
    LoadProgress();
    engine::Log("2");
    if (processbar) processbar->SetFillAmount(0.5f);
    co_await engine::WaitForSeconds{0.3f};

    std::vector<Player>& records = Progress();
    // Bounded by both sizes: a short progress list gives fewer buttons, a long one never writes
    // past listmap.
    int count = std::min(LEVELS, int(records.size()));
    for (int k = 0; k < count; ++k)
        insmap(k, mappos[size_t(k)]);
    if (processbar) processbar->SetFillAmount(1.0f);
    engine::Log("3");
    if (LoadingParent) LoadingParent->SetActive(false);
    enableclick = true;

    int k = CameraMovement::StarPointMoveIndex;
    CameraMovement* cam = CameraMovement::mcamera;
    // Only 0 to count - 1 gets past this, so the slot and the record read below exist. With 720
    // records, index 720 ends up here.
    if (k == -1 || k == LEVELS || k < -1 || k > LEVELS || k >= count) {
        engine::Log("else");
        int completed = engine::PlayerPrefs::GetInt(keys::LEVEL_COMPLETE, 0);
        engine::Log("else " + std::to_string(completed));
        if (completed == 0 && cam && count > 0) cam->PopUpShow(&records[0]);
        // The first visit's popup keeps the map behind it blocked until it closes.
        if (fade && !(cam && cam->isPopup))
            if (auto* group = fade->GetComponent<engine::CanvasGroup>())
                group->blocksRaycasts = false;
        if (StarPoint)
            if (engine::GameObject* star = StarPoint->Child(0))
                if (auto* anim = star->GetComponent<engine::Animation>()) anim->Play("StarPoint");
        co_return;
    }
    StarPointMove(k);
    co_await engine::WaitForSeconds{STARMOVE_TIME};
    // Read afresh instead of reusing cam, which was fetched before the wait and may be gone by
    // now.
    if (CameraMovement* c = CameraMovement::mcamera) c->PopUpShow(&records[size_t(k)]);
    if (engine::GameObject* button = listmap[size_t(k)].get()) {
        engine::Vec3 p = button->transform().localPosition;
        engine::PlayerPrefs::SetFloat(keys::LASTPOS, p.y + 0.5f);
        engine::PlayerPrefs::SetFloat(keys::LASTPOSX, p.x);
        engine::Log("lp " + Num(p.y + 0.5f));
    }
}

void DataLoader::insmap(int k, engine::Vec2 p) {
    if (!map) return;
    engine::GameObject* button = engine::Instantiate(map);
    button->transform().localPosition = {p.x, p.y, 0};
    // Keeps that value as its local position under the parent.
    if (mapParent) button->transform().SetParent(&mapParent->transform(), false);
    listmap[size_t(k)] = button;
    tmp = button;
    std::string number = std::to_string(k + 1);
    button->name = number;
    if (engine::GameObject* label = button->Child(1))
        if (auto* text = label->GetComponent<engine::TextMesh>()) text->text = number;
    if (auto* m = button->GetComponent<Map>()) {
        // Points into the progress vector itself, so the list must not be reallocated while
        // buttons live. SetMapInfo needs this pointer set first.
        m->map = &Progress()[size_t(k)];
        m->SetMapInfo();
    }
    // A span of 1.2 around the button's local y. MapCulling compares it with the camera's world y,
    // so mapParent must add no vertical offset or scale.
    if (culling) culling->Add(button, p.y - 0.6f, p.y + 0.6f);
}

void DataLoader::StarPointMove(int k) {
    enableclick = false;
    engine::GameObject* button = listmap[size_t(k)].get();
    if (!StarPoint || !button) return;
    engine::Log("StarPointMove");
    engine::Vec3 pos = button->transform().localPosition;
    engine::Vec3 target = pos + engine::Vec3{0, 0.5f, -0.3f};
    engine::Log("pos" + VecText(pos));
    engine::Log("new pos" + VecText(target));
    // Lasts as long as MapButtonDrawer waits before it opens the popup, so the marker has arrived
    // by then.
    Ulti::MoveTo(StarPoint.get(), {target.x, target.y}, STARMOVE_TIME, target.z);
    StartRoutine(stopanimation());
}

engine::Routine DataLoader::stopanimation() {
    engine::GameObject* star = StarPoint ? StarPoint->Child(0) : nullptr;
    if (!star) co_return;
    engine::Ref<engine::GameObject> starRef = star;
    if (auto* anim = star->GetComponent<engine::Animation>()) anim->Stop();
    star->transform().localPosition = {0, 0.619f, 0};
    // Written out apart from STARMOVE_TIME, which is also 1; change both together or the clip
    // restarts before or after the glide ends.
    co_await engine::WaitForSeconds{1.0f};
    if (starRef)
        if (auto* anim = starRef->GetComponent<engine::Animation>()) anim->Play("StarPoint");
}

} // namespace game
