#pragma once
// Pictures the game draws itself (its art, its text lines), kept on disk between runs: a later
// start (or screen) reads a picture in a fraction of a millisecond instead of drawing it again. The
// folder is per build of the game, so a picture always comes from the art code that is running; a
// build's first store removes the folders of other builds. A picture file that cannot be read
// back as stored (cut short, damaged, another format) is drawn again and stored anew, with one
// log line per run.

#include "engine/Bitmap.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class PictureCache {
public:
    // Keeps pictures in folder/<build>/. An empty folder or build keeps nothing (as before Open).
    static void Open(const std::string& folder, const std::string& build);
    static void Close();
    static bool IsOpen();

    // The picture stored under key, else draw()'s, stored for the next time. Keys are made of
    // letters, digits, '-', '_' and '.', and name one picture at every size it is drawn at.
    // Safe to call from several threads at once for different keys.
    static Bitmap Get(std::string_view key, const std::function<Bitmap()>& draw);

    // A set of pictures (one bake) noted as wholly stored, so the next run can read them all
    // without starting threads to draw them.
    static bool Holds(std::string_view set);
    static void NoteHeld(std::string_view set);

    // How many pictures this run read from disk, drew, and drew but could not keep (a full or
    // read-only disk): a set is noted as held only when none of its pictures went unkept.
    static int Reads();
    static int Draws();
    static int Unkept();
};

} // namespace engine
