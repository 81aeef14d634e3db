#include "game/progress/ProgressList.hpp"

#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "game/progress/PlayerUtils.hpp"
#include "game/progress/PrefKeys.hpp"

#include <algorithm>

namespace game {

namespace {

constinit std::string* g_default = nullptr;

} // namespace

const std::string& ProgressList::datadefaut() {
    if (!g_default) g_default = new std::string(PlayerUtils::DefaultText());
    return *g_default;
}

void ProgressList::FirstRun() {
    using Stored = engine::PlayerPrefs::StoredType;
    // Progress is never overwritten: the default goes in only where no progress is stored at
    // all, whatever the first-run flag says (it may be missing or unreadable while "DATA" holds
    // a won level).
    const Stored data = engine::PlayerPrefs::GetStored(keys::DATA).type;
    if (data == Stored::UNREADABLE) return; // the load that follows reports it
    if (data == Stored::ABSENT) {
        engine::PlayerPrefs::SetString(keys::DATA, datadefaut());
        engine::PlayerPrefs::SetInt(keys::ONE, 1);
        return;
    }
    if (engine::PlayerPrefs::GetInt(keys::ONE, 0) != 1) {
        engine::Log("Progress: first-run flag \"one\" missing or not 1; kept the stored "
                    "progress and set it to 1");
        engine::PlayerPrefs::SetInt(keys::ONE, 1);
    }
}

std::vector<Player>& ProgressList::Progress() {
    // The list outlives every scene: the play screen's record is the very object in it.
    if (!MyData) MyData = new std::vector<Player>();
    return *MyData;
}

std::vector<Player>& ProgressList::LoadProgress() {
    std::vector<Player>& list = Progress();
    std::vector<Player> loaded = PlayerUtils().Load();
    // Assign in place: the play screen may hold a pointer to one of these records.
    if (list.size() == loaded.size())
        std::copy(loaded.begin(), loaded.end(), list.begin());
    else
        list = std::move(loaded);
    // A win whose save failed (a full disk) is written again as soon as the map opens.
    if (PlayerUtils::HasUnsaved()) PlayerUtils().SaveWin(list, 0);
    return list;
}

} // namespace game
