// The level reader on any text, under every kind of name (boss level, ordinary, classic).
#include "FuzzSupport.hpp"
#include "game/board/LevelFile.hpp"

#include <cassert>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static constexpr const char* NAMES[] = {"3", "4", "classic", "720", "0"};
    const char* name = NAMES[data[0] % 5];
    game::LevelFile f = game::LevelFile::Parse(name, fuzz::Text(data + 1, size - 1));
    if (f.error.empty() && f.bossBranch) {
        assert(f.bossPower >= game::LevelFile::BOSS_POWER_MIN &&
               f.bossPower <= game::LevelFile::BOSS_POWER_MAX);
        assert(game::LevelFile::IsBossNumber(f.bossNumber));
    }
    // Echoed pieces of the file never carry a control byte.
    for (char c : f.error)
        assert(static_cast<unsigned char>(c) >= 0x20);
    return 0;
}
