#pragma once
// Fitting a label's text to its box: words wrap onto further lines where the box is tall
// enough, and the size steps down where even wrapped lines do not fit. Text that fits as it
// stands is left as it is, so labels with room never change.

#include "engine/Math.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct FittedText {
    std::string text; // lines joined by '\n'
    float sizePx = 0;
};

// The width and height a block of lines (split at '\n') takes at a size in pixels.
using TextMeasure = std::function<Vec2(std::string_view text, float sizePx)>;

// Lays `text` out for a box of `box` pixels, starting at `sizePx` and never going below
// `minSizePx`: first a little smaller as written (to 85 %), then wrapped at each size down.
// The text's own line breaks are kept; a word wider than the box gets a line of its own. When
// nothing fits even at the smallest size, that size wrapped is the answer.
FittedText FitText(std::string_view text, Vec2 box, float sizePx, float minSizePx,
                   const TextMeasure& measure);

// Words of `text` wrapped at `width` pixels at one size, by greedy filling of each line.
std::string WrapText(std::string_view text, float width, float sizePx, const TextMeasure& measure);

// A rough size of a block of text when no font can be asked: for devices that draw no text.
Vec2 EstimateTextSize(std::string_view text, float sizePx);

} // namespace engine
