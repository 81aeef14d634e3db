#pragma once
// Pictures the game draws itself (its art, its text lines), kept on disk between runs: a later
// start (or screen) reads a picture in a fraction of a millisecond instead of drawing it again. The
// folder is per build of the game, so a picture always comes from the art code that is running; a
// build's first store removes the folders other builds kept. A picture file that cannot be read
// back as stored (cut short, damaged, another format) is drawn again and stored anew, with one
// log line per run. Only regular files are read (a FIFO or a link there is drawn over, never
// waited on), and every file is written whole under a name of its own, then put in place.

#include "engine/Bitmap.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class PictureCache {
public:
    // Keeps pictures in home/own/<build>/. home is the player's (a link there is theirs to make);
    // own (a relative path such as "mygame/pictures") and the build's folder are the game's:
    // when any of them is a symbolic link the cache stays closed this run, with one log line, so
    // nothing is ever written or removed through it. An empty home or build keeps nothing (as
    // before Open). Called on the main thread.
    static void Open(const std::string& home, const std::string& own, const std::string& build);
    // Open(folder's parent, folder's last name, build).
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

    // A build's folder name, "<version>-<bytes>-<stamp>": the version in digits and dots, the
    // executable's size and its time (which may be negative). Only a folder whose name has this
    // form and that holds nothing but pictures is ever removed as another build's.
    static std::string BuildName(std::string_view version, unsigned long long bytes,
                                 long long stamp);
    static bool IsBuildName(std::string_view name);

    // A kept picture file's whole content, read back as Get reads it from disk; an empty bitmap
    // when the bytes are not a whole picture as stored (cut short, damaged, another format).
    static Bitmap Decode(std::string_view fileBytes);
};

} // namespace engine
