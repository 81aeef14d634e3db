#pragma once
// Sharper copies of baked pictures, drawn again for a larger screen. A backend draws a sprite
// from its sharper copy when one is registered: the same picture with more pixels, so sizes in
// scene and canvas units, pivots and nine-slice proportions stay as they were.

// Bitmap.hpp uses size_t without including its header.
#include <cstddef>

#include "engine/Bitmap.hpp"

#include <cstdint>
#include <memory>

namespace engine {

class SpriteDetail {
public:
    // Registers the sharper copy of the sprite with this id (replacing an earlier one).
    static void Replace(uint64_t spriteId, std::shared_ptr<const Bitmap> sharper);
    // Drops the sharper copy of a sprite that is gone for good (nothing to upload again).
    static void Forget(uint64_t spriteId);
    // The sharper copy, or null when the sprite has none.
    static const Bitmap* Find(uint64_t spriteId);
    // The same, shared: a backend keeps it weakly to tell the copy it uploaded from a later one.
    static std::shared_ptr<const Bitmap> FindShared(uint64_t spriteId);
    // Grows with every Replace and Clear: a backend that sees it change uploads again.
    static uint64_t Generation();
    static void Clear();

private:
    struct Table;
    static inline constinit Table* table = nullptr;
    static inline constinit uint64_t generation = 0;
};

} // namespace engine
