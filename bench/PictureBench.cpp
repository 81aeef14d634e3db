// Drawing a scene's pictures: the wall time of one sprite group's bake on the worker threads,
// at the detail a 480 x 800 window needs (and at the base detail the pictures once always had),
// with the pixels of the group and the kit.

#include "game/art/SpriteBank.hpp"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using art::SpriteBank;
using Clock = std::chrono::steady_clock;

size_t PixelBytes(const SpriteBank& bank) {
    size_t bytes = 0;
    auto add = [&bytes](const engine::Sprite& s) { bytes += size_t(s.Width() * s.Height()) * 4; };
    for (const auto* list : {&bank.logoJewels, &bank.jewels, &bank.cellSprites, &bank.mapBackdrops})
        for (const auto& s : *list)
            add(s);
    for (const auto* s :
         {&bank.panel,      &bank.button,    &bank.barFrame,   &bank.timeFill,    &bank.starFilled,
          &bank.starEmpty,  &bank.iconClose, &bank.iconShare,  &bank.multiColour, &bank.star,
          &bank.selector,   &bank.ring,      &bank.glow,       &bank.shard,       &bank.bombBurst,
          &bank.bolt,       &bank.miniStar,  &bank.player,     &bank.energyFill,  &bank.iconPause,
          &bank.iconMulti,  &bank.iconRow,   &bank.hand,       &bank.arrow,       &bank.offerTime,
          &bank.offerMulti, &bank.offerRow,  &bank.videoBadge, &bank.starMarker,  &bank.mapSelector,
          &bank.iconHome})
        add(*s);
    for (const auto& s : bank.toggleIcons)
        add(s);
    for (const auto& s : bank.powerMarks)
        add(s);
    for (const auto& f : bank.sides)
        add(f.sprite);
    for (const auto& f : bank.corners)
        add(f.sprite);
    for (const auto& s : bank.mapSprites)
        add(s);
    for (const auto& s : bank.mapPath)
        add(s);
    return bytes;
}

// Arguments: the group, and 1 for the base detail instead of the window's.
void BM_BakeGroup(benchmark::State& state) {
    const auto group = SpriteBank::Groups(state.range(0));
    game::PictureDetail detail = game::PictureDetail::For(480, 800);
    if (state.range(1)) detail = {};
    SpriteBank::Rebake(detail);
    SpriteBank::FinishRebake(true);
    size_t bytes = 0;
    for (auto _ : state) {
        SpriteBank::Show(SpriteBank::KIT); // the kit alone: the group is let go
        auto start = Clock::now();
        const SpriteBank& bank = SpriteBank::Show(group);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        bytes = PixelBytes(bank);
    }
    state.counters["pixels_MB"] = double(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BakeGroup)
    ->ArgsProduct({{SpriteBank::MENU, SpriteBank::PLAY, SpriteBank::MAP}, {0, 1}})
    ->ArgNames({"group", "base"})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
