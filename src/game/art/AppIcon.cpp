#include "game/art/AppIcon.hpp"

#include "game/art/Canvas.hpp"
#include "game/art/Jewels.hpp"
#include "game/art/UiPictures.hpp"

#include <algorithm>

namespace art {

engine::Bitmap AppIcon(int px) {
    px = std::max(px, 16);
    Canvas icon(px, px);
    // A small inset keeps the tile's soft border inside the picture at every size.
    int inset = std::max(1, px / 32);
    int tile = px - 2 * inset;
    icon.Draw(Panel(tile, tile, tile / 5), inset, inset);
    int jewel = px * 86 / 100;
    icon.Draw(MultiColourJewel(jewel), (px - jewel) / 2, (px - jewel) / 2 + px / 40);
    int star = px * 42 / 100;
    icon.Draw(StarJewel(star), px - star - px / 20, px / 20);
    return icon.ToBitmap();
}

} // namespace art
