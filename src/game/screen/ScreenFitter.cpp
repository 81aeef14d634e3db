/*
 * Runs the first fit in Start and repeats it when the screen size differs from the one MarkFitted
 * stored.
 */
#include "game/screen/ScreenFitter.hpp"

#include "engine/GameObject.hpp"
#include "engine/Time.hpp"

namespace game {

void ScreenFitter::Start() {
    m_tranform = &transform();
    setScale();
}

void ScreenFitter::Update() {
    if (!m_tranform || fittedWidth_ == 0) return;
    if (engine::Screen::width == fittedWidth_ && engine::Screen::height == fittedHeight_) return;
    // Unfit must come first: it needs the old factor, which setScale overwrites.
    Unfit();
    setScale();
}

void ScreenFitter::MarkFitted() {
    fittedWidth_ = engine::Screen::width;
    fittedHeight_ = engine::Screen::height;
}

} // namespace game
