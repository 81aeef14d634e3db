/*
 * Passes the bank's requests on to the process's one PictureBaker and draws the backdrops itself.
 * Shown and Reset call static functions of the baker, so neither makes one; the other forwards go
 * through Current, which makes it on first use. Background keeps a weak reference to its pixels
 * beside a pixel-free copy of the sprite, so a backdrop lives just as long as something outside
 * its slot holds it.
 */
#include "game/art/SpriteBank.hpp"

#include "engine/PictureCache.hpp"
#include "game/art/Backgrounds.hpp"
#include "game/art/PictureBaker.hpp"

#include <string>

namespace art {

engine::Sprite SpriteBank::Background(int index) const {
    Backdrop& b = backgrounds[size_t(index >= 0 && index < 4 ? index : 0)];
    // Each screen shows one backdrop: draw it when a screen asks for it, again once no screen
    // holds it any more. The gradients are soft, so a fixed small size serves every window.
    if (auto pixels = b.pixels.lock()) {
        // The stored copy has no bitmap, so the pixels still in use are put back before it is
        // handed out; nothing is drawn again.
        engine::Sprite s = b.shape;
        s.bitmap = std::move(pixels);
        return s;
    }
    // Taken from the slot, not from index, so an index out of range also names slot 0: 7 gives
    // "backdrop-0.270x480".
    const int which = int(&b - backgrounds.data());
    // The key spells out the size the lambda draws; change the two together.
    engine::Sprite s = engine::Sprite::Make(
        engine::PictureCache::Get("backdrop-" + std::to_string(which) + ".270x480",
                                  [which] { return art::Background(which, 270, 480); }),
        36.0f);
    b.pixels = s.bitmap;
    b.shape = s;
    // Without this the slot itself would own the pixels, and the weak reference beside it would
    // never expire.
    b.shape.bitmap.reset();
    return s;
}

void SpriteBank::PrepareBossArt() const {
    PictureBaker::Current().PrepareBossArt();
}

const SpriteBank::BossArt& SpriteBank::Boss() const {
    return PictureBaker::Current().Boss();
}

void SpriteBank::PrepareCrackedGlass() const {
    PictureBaker::Current().PrepareCrackedGlass();
}

const engine::Sprite& SpriteBank::CrackedGlass() const {
    return PictureBaker::Current().CrackedGlass();
}

const SpriteBank& SpriteBank::Get() {
    return PictureBaker::Current().Bank();
}

const SpriteBank& SpriteBank::Show(Groups groups) {
    return PictureBaker::Current().Show(groups);
}

SpriteBank::Groups SpriteBank::Shown() {
    return PictureBaker::ShownNow();
}

void SpriteBank::Keep(Groups groups) {
    PictureBaker::Current().Keep(groups);
}

void SpriteBank::BeginBaking(Groups groups, bool withBossArt, game::PictureDetail detail) {
    PictureBaker::Current().BeginBaking(groups, withBossArt, detail);
}

bool SpriteBank::BeginBakingSplash(game::PictureDetail detail) {
    return PictureBaker::Current().BeginBakingSplash(detail);
}

const SpriteBank& SpriteBank::ShowSplash() {
    return PictureBaker::Current().ShowSplash();
}

void SpriteBank::AfterFrame(double budgetSeconds) {
    PictureBaker::Current().AfterFrame(budgetSeconds);
}

float SpriteBank::Progress() {
    return PictureBaker::Current().Progress();
}

bool SpriteBank::Baking() {
    return PictureBaker::Current().NeedsFrames();
}

void SpriteBank::BakeBetweenFrames(bool between) {
    PictureBaker::Current().BakeBetweenFrames(between);
}

game::PictureDetail SpriteBank::Detail() {
    return PictureBaker::Current().Detail();
}

void SpriteBank::Rebake(game::PictureDetail detail) {
    PictureBaker::Current().Rebake(detail);
}

bool SpriteBank::FinishRebake(bool wait) {
    return PictureBaker::Current().FinishRebake(wait);
}

bool SpriteBank::Rebaking() {
    return PictureBaker::Current().Rebaking();
}

void SpriteBank::Reset() {
    PictureBaker::End();
}

} // namespace art
