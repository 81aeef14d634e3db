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

    // Stores the save strings of every record, in order, under "DATA", merged record by
    // record with what is stored (see SaveWin). False when nothing could be written.
    bool Save(const std::vector<Player>& Maps);
    // The save of a win. In one write transaction it re-reads the stored progress, merges it
    // into Maps record by record (the more stars, the better best score, open if either is
    // open), stores the result and raises "LevelComplete" to `level` (it never falls), so a
    // second copy of the game on the same store loses nothing by saving a stale list. A save
    // that fails is kept in memory: every later load shows it and every later save, the next
    // map visit's included, writes it again until it lands.
    bool SaveWin(std::vector<Player>& Maps, int level);
    // True while a failed save is waiting for its retry.
    static bool HasUnsaved();
    // Forgets a save waiting for its retry (a fresh process, a test's fresh store).
    static void ForgetUnsaved();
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
    // Parses a progress text; `damaged` tells whether any record needed its default. A record
    // that takes its default is open when the level before it was won (has a star).
    static std::vector<Player> Parse(const std::string& text, bool& damaged);
    // The record that keeps the best of both: the more stars, the higher best score, and open
    // when either is open. Level, name and background are `mine`.
    static Player Merge(const Player& mine, const Player& stored);
};

} // namespace game
