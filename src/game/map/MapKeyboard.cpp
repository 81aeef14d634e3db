#include "game/map/MapKeyboard.hpp"

#include "engine/Input.hpp"
#include "engine/Renderer.hpp"
#include "engine/Time.hpp"
#include "engine/UI.hpp"
#include "game/map/CameraMovement.hpp"
#include "game/map/DataLoader.hpp"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Input;
using engine::KeyCode;

int MapKeyboard::LastOpen() {
    int last = 1;
    if (std::vector<Player>* list = DataLoader::MyData)
        for (size_t i = 0; i < list->size(); ++i)
            if (!(*list)[i].Locked) last = int(i) + 1;
    return last;
}

bool MapKeyboard::IsOpen(int level) {
    std::vector<Player>* list = DataLoader::MyData;
    return !list ||
           (level >= 1 && size_t(level) <= list->size() && !(*list)[size_t(level - 1)].Locked);
}

int MapKeyboard::NextOpen(int from, int step, int last) {
    // The open level nearest to from + step, looking on in the step's direction first; locked
    // levels are passed over, and with none open that way the ring stays.
    int target = std::clamp(from + step, 1, last);
    int dir = step > 0 ? 1 : -1;
    for (int l = target; l >= 1 && l <= last; l += dir)
        if (IsOpen(l)) return l;
    for (int l = target - dir; l != from && l >= 1 && l <= last; l -= dir)
        if (IsOpen(l)) return l;
    return from;
}

void MapKeyboard::Update() {
    // The finger lifts after a frame held down, as a quick tap does.
    if (releaseAt_ && --releaseIn_ <= 0) {
        Input::FeedPointerUp(*releaseAt_);
        releaseAt_.reset();
    }
    CameraMovement* cam = CameraMovement::mcamera;
    DataLoader* data = DataLoader::Data;
    // Only a key this step reads asks what is in front (that walks every canvas, and a still
    // map runs this step every frame).
    bool anyKey = false;
    for (KeyCode key :
         {KeyCode::Left, KeyCode::Right, KeyCode::Up, KeyCode::Down, KeyCode::PageUp,
          KeyCode::PageDown, KeyCode::Home, KeyCode::End, KeyCode::Return, KeyCode::Space})
        anyKey = anyKey || Input::GetKeyDown(key);
    // A popup or dialog in front (or the loading) has the keys: Tab and Enter work its buttons.
    if (!anyKey || !cam || !data || !DataLoader::enableclick || engine::UiSystem::BackKeyInFront())
        return;
    const int last = LastOpen();
    // What the scroll view does with a key itself: Up and Down a line, Page Up and Page Down a
    // page, Home and End to the map's ends. The ring's move settles where the view ends up.
    enum class View { Line, Page, End };
    const struct {
        KeyCode key;
        int step;
        View view;
    } moves[] = {{KeyCode::Left, -1, View::Line},    {KeyCode::Right, 1, View::Line},
                 {KeyCode::Up, -5, View::Line},      {KeyCode::Down, 5, View::Line},
                 {KeyCode::PageUp, -25, View::Page}, {KeyCode::PageDown, 25, View::Page},
                 {KeyCode::Home, -720, View::End},   {KeyCode::End, 720, View::End}};
    for (const auto& m : moves) {
        if (!Input::GetKeyDown(m.key)) continue;
        const int from = level_;
        if (m.view == View::Page && (from == 0 || NextOpen(from, m.step, last) == from)) {
            // No ring yet, or no open level that way: the view turns a page, as it would
            // without a keyboard ring, and the ring stays where it is.
            return;
        }
        level_ = from == 0 ? last : NextOpen(from, m.step, last);
        // A page or an end is where the view goes: to the ringed level, not past it.
        Show(m.view != View::Line);
        return;
    }
    if (level_ == 0) return;
    if (!Input::GetKeyDown(KeyCode::Return) && !Input::GetKeyDown(KeyCode::Space)) return;
    engine::GameObject* button = data->listmap[size_t(level_ - 1)].get();
    engine::Camera* camera = engine::Camera::main;
    if (!button || !camera) return;
    engine::Vec2 s = camera->WorldToScreenPoint(button->transform().position());
    engine::Vec2 topLeft{s.x, float(engine::Screen::height) - s.y};
    Input::FeedPointerDown(topLeft);
    releaseAt_ = topLeft;
    releaseIn_ = 2;
}

void MapKeyboard::Show(bool centre) {
    DataLoader* data = DataLoader::Data;
    CameraMovement* cam = CameraMovement::mcamera;
    if (!data || level_ < 1 || size_t(level_) > data->listmap.size()) return;
    engine::GameObject* button = data->listmap[size_t(level_ - 1)].get();
    if (!button) return;
    engine::Vec3 p = button->transform().position();
    // Scroll so the ringed button stays well inside the view.
    if (engine::Camera* camera = engine::Camera::main; camera && cam && cam->scroll) {
        float y = camera->transform().position().y;
        if (centre || std::fabs(p.y - y) > camera->ViewHalfSize().y - 1.5f)
            cam->scroll->SetContentY(cam->ContentYFor(p.y));
    }
    if (engine::GameObject* ring = Ring.get()) {
        ring->transform().SetPosition({p.x, p.y, p.z - 0.5f});
        ring->SetActive(true);
    }
}

} // namespace game
