#pragma once
// The progress text: all 720 level records as one comma-separated text under "DATA".

#include "game/progress/Player.hpp"

#include <string>
#include <vector>

namespace game {

class PlayerUtils {
public:
    static constexpr const char* KEY_DATA = "DATA";
    static constexpr int LEVELS = 720;

    std::string data;
    std::vector<std::string> dataSplit;
    Player p;

    // Stores the save strings of every record, in order, under "DATA".
    void Save(const std::vector<Player>& Maps);
    // Builds the 720 records from "DATA". A damaged text keeps every record that reads
    // cleanly, takes the default for the rest, is kept unchanged under DATA_DAMAGED and is
    // reported with one log line. A value that is not a text (a BLOB, a number, NULL) is kept
    // the same way, with its own storage type; a BLOB's bytes are read as the text.
    std::vector<Player> Load();

    // The default record of a level (level 1 open, others locked, background by range).
    static Player DefaultRecord(int level);
    static int DefaultBackground(int level);
    // The progress text of a first start.
    static std::string DefaultText();
    // Parses a progress text; `damaged` tells whether any record needed its default.
    static std::vector<Player> Parse(const std::string& text, bool& damaged);
};

} // namespace game
