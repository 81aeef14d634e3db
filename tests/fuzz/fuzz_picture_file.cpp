// A kept picture file's bytes: any content is read back whole or refused, and a picture read
// back is exactly as large as its file says.
#include "FuzzSupport.hpp"
#include "engine/PictureCache.hpp"

#include <cassert>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::Bitmap picture = engine::PictureCache::Decode(fuzz::Text(data, size));
    if (picture.Empty()) {
        assert(picture.pixels.empty());
        return 0;
    }
    // A 24-byte header, then the pixels.
    assert(picture.pixels.size() == size_t(picture.width) * size_t(picture.height) * 4);
    assert(size == 24 + picture.pixels.size());
    return 0;
}
