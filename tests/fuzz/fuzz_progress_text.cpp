// The progress text loader: any stored text gives 720 records, a damaged one is kept under
// its backup key, and what a save writes comes back the same.
#include "FuzzSupport.hpp"
#include "engine/PlayerPrefs.hpp"
#include "game/progress/PlayerUtils.hpp"
#include "game/progress/PrefKeys.hpp"

#include <cassert>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    engine::PlayerPrefs::OpenInMemory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::Text(data, size));
    bool damaged = false;
    std::vector<game::Player> list = game::PlayerUtils::Parse(text, damaged);
    assert(list.size() == 720);
    // Through the store, as the map loads it, with the backup of a damaged text; on a quarter
    // of the inputs, since the store's round trip costs twice the parse.
    if (size % 4 != 0) return 0;
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::SetString(game::keys::DATA, text);
    std::vector<game::Player> loaded = game::PlayerUtils().Load();
    assert(loaded.size() == 720);
    if (damaged) {
        assert(engine::PlayerPrefs::GetString(game::keys::DATA_DAMAGED) == text);
    }
    // What a save writes reads back clean and equal (on a quarter of those again).
    if (size % 16 == 0) {
        game::PlayerUtils().Save(loaded);
        bool again = true;
        std::vector<game::Player> back =
            game::PlayerUtils::Parse(engine::PlayerPrefs::GetString(game::keys::DATA), again);
        assert(!again);
        for (size_t i = 0; i < back.size(); ++i) {
            assert(back[i].Locked == loaded[i].Locked && back[i].Stars == loaded[i].Stars &&
                   back[i].HightScore == loaded[i].HightScore &&
                   back[i].Background == loaded[i].Background);
        }
    }
    return 0;
}
