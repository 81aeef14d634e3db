#include "engine/TextFit.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Half a pixel of slack: measured widths are whole pixels, boxes are not.
constexpr float SLACK = 0.5f;
// How far a text may shrink to keep its lines as written before it wraps.
constexpr float SMALL_SHRINK = 0.85f;

bool Fits(Vec2 size, Vec2 box) {
    return size.x <= box.x + SLACK && size.y <= box.y + SLACK;
}

std::vector<std::string_view> Split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        size_t end = text.find(at, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

} // namespace

std::string WrapText(std::string_view text, float width, float sizePx, const TextMeasure& measure) {
    std::string out;
    bool firstParagraph = true;
    for (std::string_view paragraph : Split(text, '\n')) {
        if (!firstParagraph) out += '\n';
        firstParagraph = false;
        std::string line;
        for (std::string_view word : Split(paragraph, ' ')) {
            if (word.empty()) continue;
            if (line.empty()) {
                line.assign(word);
                continue;
            }
            std::string longer = line + ' ' + std::string(word);
            if (measure(longer, sizePx).x <= width + SLACK) {
                line = std::move(longer);
            } else {
                out += line + '\n';
                line.assign(word);
            }
        }
        out += line;
    }
    return out;
}

FittedText FitText(std::string_view text, Vec2 box, float sizePx, float minSizePx,
                   const TextMeasure& measure) {
    if (text.empty() || Fits(measure(text, sizePx), box)) return {std::string(text), sizePx};
    minSizePx = std::min(minSizePx, sizePx);
    // Whole pixels, as fonts are drawn; each step about a twenty-fifth smaller.
    auto smaller = [&](float size) {
        return std::max(minSizePx, std::min(size - 1, std::floor(size * 0.96f)));
    };
    // A line only a little too long is drawn a little smaller rather than broken.
    for (float size = smaller(sizePx); size >= sizePx * SMALL_SHRINK && size > minSizePx;
         size = smaller(size))
        if (Fits(measure(text, size), box)) return {std::string(text), size};
    for (float size = sizePx;;) {
        std::string wrapped = WrapText(text, box.x, size, measure);
        if (Fits(measure(wrapped, size), box) || size <= minSizePx)
            return {std::move(wrapped), size};
        size = smaller(size);
    }
}

Vec2 EstimateTextSize(std::string_view text, float sizePx) {
    float widest = 0;
    std::vector<std::string_view> lines = Split(text, '\n');
    for (std::string_view line : lines) {
        // Code points, not bytes: continuation bytes of UTF-8 start with the bits 10.
        size_t glyphs = size_t(std::count_if(line.begin(), line.end(),
                                             [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
        widest = std::max(widest, 0.6f * sizePx * float(glyphs));
    }
    return {widest, 1.17f * sizePx * float(lines.size())};
}

} // namespace engine
