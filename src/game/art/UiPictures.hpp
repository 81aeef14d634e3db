#pragma once
// Pictures for menus and the play screen's bars: panels, buttons, bars, stars and icons.
// Sizes are in pixels; panels, buttons and bars are drawn to be nine-sliced by their radius.

// Bitmap.hpp uses size_t without including its header.
#include <cstddef>

#include "engine/Bitmap.hpp"

#include <cstdint>

namespace art {

enum class IconKind {
    Pause,
    Play,
    Music,
    MusicOff,
    Sound,
    SoundOff,
    Home,
    Restart,
    Next,
    Lock,
    Close,
    Share,
    Clock,
    BoosterMultiColour,
    BoosterRow,
};

// Deep violet rounded panel with a soft light border, w x h, corner radius in pixels.
engine::Bitmap Panel(int w, int h, int radius);
// Glossy raised button face in colour rgb (0xRRGGBB), w x h; corner radius 0.3 h.
engine::Bitmap ButtonFace(int w, int h, uint32_t rgb);
// Rounded trough that a bar fill sits in, w x h; corner radius h / 2.
engine::Bitmap BarFrame(int w, int h);
// Glossy capsule of colour rgb that fills a BarFrame of the same size.
engine::Bitmap BarFill(int w, int h, uint32_t rgb);
// Rating star, px x px: gold when filled, a dim hollow when not.
engine::Bitmap StarIcon(int px, bool filled);
// Icon, px x px: white glyphs with a soft shadow for buttons; the boosters come in colour.
engine::Bitmap Icon(IconKind kind, int px);

} // namespace art
