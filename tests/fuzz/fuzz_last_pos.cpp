// The map's remembered place as the store gives it back: whatever was stored (any float,
// including infinities and NaN, an integer or a text under either key), the map reads a finite
// place on the map, and what it leaves in the store reads back the same without a word.
#include "FuzzSupport.hpp"
#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "game/map/LastPos.hpp"
#include "game/progress/PrefKeys.hpp"

#include <cassert>
#include <cmath>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    engine::PlayerPrefs::OpenInMemory();
    return 0;
}

namespace {

// Stores the next field of the input under key: the first byte says as what.
void StoreField(const char* key, const uint8_t*& data, size_t& size) {
    if (size == 0) return;
    const uint8_t kind = *data++;
    --size;
    const size_t take = size < 4 ? size : 4;
    uint32_t bits = 0;
    std::memcpy(&bits, data, take);
    switch (kind % 4) {
    case 0: {
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        engine::PlayerPrefs::SetFloat(key, value);
        break;
    }
    case 1:
        engine::PlayerPrefs::SetInt(key, int(bits));
        break;
    case 2:
        engine::PlayerPrefs::SetString(key, std::string(fuzz::Text(data, take)));
        break;
    default:
        break; // nothing stored: the default
    }
    data += take;
    size -= take;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PlayerPrefs::DeleteAll();
    StoreField(game::keys::LASTPOS, data, size);
    StoreField(game::keys::LASTPOSX, data, size);
    const float y = game::LastPos::Y();
    const float x = game::LastPos::X();
    assert(std::isfinite(y) && game::LastPos::CheckY(y));
    assert(std::isfinite(x) && game::LastPos::CheckX(x));
    // A refused place was replaced: the next map start reads the same, silently.
    engine::LogCapture log;
    assert(game::LastPos::Y() == y && game::LastPos::X() == x);
    assert(log.Lines().empty());
    return 0;
}
