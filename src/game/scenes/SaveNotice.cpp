#include "game/scenes/SaveNotice.hpp"

#include "engine/GameObject.hpp"
#include "engine/MainThread.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/UI.hpp"
#include "engine/World.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/screen/Resolution.hpp"

namespace scenes {

namespace {
constexpr float NOTICE_SECONDS = 6.0f;
} // namespace

void ShowSaveNotice() {
    auto* canvas = ui::MakeCanvas("SaveNotice", 50);
    engine::DontDestroyOnLoad(canvas);
    auto* strip = ui::MakeBox("Strip", canvas, {0.5f, 1.0f}, {0, -136}, {460, 52});
    strip->AddComponent<game::Resolution>();
    auto* back = strip->AddComponent<engine::Image>();
    back->color = engine::Color::Hex(0x0A0F1E, 0.8f);
    // A notice, not a dialog: presses go through to the screen below.
    back->raycastTarget = false;
    ui::Caption(strip, {0, 0}, {440, 48}, "Progress cannot be saved this session", 20, 0xFFE9A8);
    // Destroying the canvas takes the strip and caption with it, so nothing else needs cleaning
    // up.
    engine::Destroy(canvas, NOTICE_SECONDS);
}

void ShowSaveNoticeOnFailedWrites() {
    engine::PlayerPrefs::SetWriteFailureHandler([] {
        // A write fails in the middle of some step of a frame: the notice is built at the start
        // of the next one, outside whatever was saving.
        engine::MainThread::Post([] {
            if (engine::World::Current() && !engine::GameObject::Find("SaveNotice"))
                ShowSaveNotice();
        });
    });
}

} // namespace scenes
