/*
 * Turns the argument list into an Options value or one error message. ParseOptions walks the
 * arguments once, checking each value as it is taken. Rules that involve several options wait
 * until the walk is over, so the order of options on the command line does not matter to them.
 * Where an option is repeated, the last one counts. The limits are written out again in UsageText
 * and in the messages, so a changed limit has to be changed there too.
 */
#include "app/Options.hpp"

#include "engine/Log.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace app {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    // from_chars skips no blanks, takes no leading '+' and reports a value too large for T as an
    // error. Together with the ptr == end test this refuses " 60", "+60" and "60fps"; for an
    // unsigned T it refuses "-1" as well.
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseSeconds(const std::string& text, double& out) {
    // from_chars for double is missing in older standard libraries; strtod with a full-match check.
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // isfinite turns away "nan", "inf" and overflow such as "1e999", so callers only need to check
    // their own upper limit.
    return end == text.c_str() + text.size() && std::isfinite(out) && out >= 0;
}

// No run lasts longer than a day of game time: a larger --at or --frames is a typing slip, and
// a headless run would otherwise go on for ever.
constexpr double MOST_GAME_SECONDS = 24 * 60 * 60;
// The average headless step with --hz jitter (steps of 4..40 ms).
constexpr double MEAN_JITTER_STEP = 0.022;
// A window's frames per second when --fps does not say (the usual display).
constexpr double WINDOW_FPS = 60;

} // namespace

std::string UsageText() {
    return "Usage: glimmerfizz [options]\n"
           "  --level N            open the play screen of level N (1..720)\n"
           "  --classic [STAGE]    open classic mode (stage 1 unless given)\n"
           "  --scene home|map     open the home screen or the level map directly\n"
           "  --showcase           open the art showcase\n"
           "  --size WxH           window size in pixels (default 480x800)\n"
           "  --seed N             seed the random source (default: from the clock)\n"
           "  --prefs PATH         preference store file (default: per-user folder)\n"
           "  --assets DIR         assets folder (default: next to the executable)\n"
           "  --fonts DIR          folder holding DejaVuSans.ttf and DejaVuSans-Bold.ttf\n"
           "  --headless           no window: fixed 1/60 s steps, no sound\n"
           "  --frames N           stop after N frames (at most a day of game time)\n"
           "  --screenshot FILE    render the frame at the first --at moment to a PNG file\n"
           "  --at T1[,T2,...]     moments in seconds for --screenshot and --dump-state\n"
           "                       (0..86400)\n"
           "  --dump-state FILE    write the screen's state at each --at moment (JSON lines)\n"
           "  --input FILE         replay timed events (seconds press|move|release [px] x y,\n"
           "                       seconds key NAME, seconds wheel DY)\n"
           "  --fps N              in a window, draw at most N frames per second (10..1000;\n"
           "                       default: the display's refresh rate, or the MaxFps setting)\n"
           "  --hz N|jitter        headless steps of 1/N s (1..1000, default 60), or random\n"
           "                       steps of 4..40 ms\n"
           "  --interstitial-min-seconds S\n"
           "                       the house ads' interstitial cap for this run (0..86400;\n"
           "                       0 = none; default: interstitial_min_seconds in settings.cfg)\n"
           "  --export-audio DIR   write every sound effect and 60 s of each music loop as WAV\n"
           "                       files into DIR, then exit\n"
           "  --version            print the version and exit\n"
           "  --help               show this text\n";
}

// On failure the options read so far stay in the result, so error has to be looked at before
// options is used. --help and --version only set a flag: parsing goes on, and a bad argument after
// them is still refused.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            // A word starting with "--" is taken as the next option, not as a value, so "--prefs
            // --headless" is refused instead of creating a file of that name. A single dash is let
            // through, and the option's own check then decides about "-5".
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            // Moving i on here makes the loop continue after the value.
            out = args[++i];
            return true;
        };
        // An empty path would quietly mean the default (the player's own progress, say).
        auto path = [&](std::string& out) { return value(out) && !out.empty(); };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--showcase") {
            o.showcase = true;
        } else if (a == "--size") {
            if (!value(v)) return fail("--size needs WxH");
            auto x = v.find('x');
            int w = 0, h = 0;
            // For "480x800" the 'x' is at index 3, giving "480" and "800". Each half must be a
            // number in full, so "480x800x2" fails on its second half. Nothing is stored until
            // both halves have passed.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < 120 || h < 160 || w > 8192 || h > 8192)
                return fail("--size must be WxH, e.g. 480x800 (120x160 to 8192x8192)");
            o.width = w;
            o.height = h;
            o.sizeGiven = true;
        } else if (a == "--seed") {
            uint64_t s = 0;
            if (!value(v) || !ParseNumber(v, s)) return fail("--seed needs a whole number");
            o.seed = s;
        } else if (a == "--prefs") {
            if (!path(o.prefsPath)) return fail("--prefs needs a file path");
        } else if (a == "--assets") {
            if (!path(o.assetsDir)) return fail("--assets needs a folder");
        } else if (a == "--fonts") {
            if (!path(o.fontDir)) return fail("--fonts needs a folder");
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 1)
                return fail("--frames needs a count of 1 or more");
            o.frames = n;
        } else if (a == "--screenshot") {
            if (!path(o.screenshotPath)) return fail("--screenshot needs a file path");
        } else if (a == "--dump-state") {
            if (!path(o.dumpStatePath)) return fail("--dump-state needs a file path");
        } else if (a == "--input") {
            if (!path(o.inputPath)) return fail("--input needs a file path");
        } else if (a == "--at") {
            if (!value(v)) return fail("--at needs seconds, e.g. 2.0 or 1,2.5,4");
            // A second --at replaces the earlier list instead of adding to it.
            o.at.clear();
            size_t start = 0;
            // For "1,2.5,4" start goes 0, 2, 6 and the parts are "1", "2.5" and "4". The <= lets
            // the loop see the empty part after a trailing comma, so "1," is refused, as is an
            // empty value.
            while (start <= v.size()) {
                size_t comma = v.find(',', start);
                std::string part =
                    v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                double t = 0;
                if (!ParseSeconds(part, t))
                    return fail("--at: \"" + engine::Echo(part) + "\" is not a number of seconds");
                if (t > MOST_GAME_SECONDS)
                    return fail("--at: \"" + engine::Echo(part) +
                                "\" is more than a day of game time (86400 seconds)");
                o.at.push_back(t);
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            // Moments may be typed in any order; Options promises them ascending. Duplicates are
            // kept.
            std::sort(o.at.begin(), o.at.end());
        } else if (a == "--scene") {
            if (!value(o.scene) || (o.scene != "home" && o.scene != "map"))
                return fail("--scene needs home or map");
        } else if (a == "--export-audio") {
            if (!path(o.exportAudioDir)) return fail("--export-audio needs a folder");
        } else if (a == "--level") {
            int n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 1 || n > 720)
                return fail("--level needs a level number from 1 to 720");
            o.level = n;
        } else if (a == "--fps") {
            int n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 10 || n > 1000)
                return fail("--fps needs frames per second from 10 to 1000");
            o.fps = n;
        } else if (a == "--hz") {
            int n = 0;
            // If no value follows, v stays empty and both this test and the next one fail, which
            // leads to the message below.
            if (value(v) && v == "jitter") {
                o.hzJitter = true;
            } else if (!v.empty() && ParseNumber(v, n) && n >= 1 && n <= 1000) {
                o.hz = n;
                // A number after an earlier "--hz jitter" has to switch jitter off, or the flag
                // would still win over the rate.
                o.hzJitter = false;
            } else {
                return fail("--hz needs steps per second from 1 to 1000, or \"jitter\"");
            }
        } else if (a == "--interstitial-min-seconds") {
            double seconds = 0;
            if (!value(v) || !ParseSeconds(v, seconds) || seconds > MOST_GAME_SECONDS)
                return fail("--interstitial-min-seconds needs seconds from 0 to 86400");
            o.interstitialMinSeconds = seconds;
        } else if (a == "--classic") {
            int stage = 1;
            // The stage is optional, so this looks ahead without using value(). "--classic
            // --headless" means stage 1, while any following word without "--" must be a valid
            // stage, so "--classic foo" is refused.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                if (!ParseNumber(args[i + 1], stage) || stage < 1 || stage > 720)
                    return fail("--classic takes an optional stage from 1 to 720");
                ++i;
            }
            o.classicStage = stage;
        } else {
            return fail("unknown argument \"" + engine::Echo(a) + "\"");
        }
    }
    // The limit depends on --headless, --fps and --hz, which may come after --frames, so it can
    // only be worked out here. Without --frames the count is still -1 and the check is skipped.
    if (o.frames > 0) {
        // A window counts by --fps or 60, a headless run by --hz or by the mean jitter step.
        const double framesPerSecond = !o.headless  ? (o.fps ? double(*o.fps) : WINDOW_FPS)
                                       : o.hzJitter ? 1.0 / MEAN_JITTER_STEP
                                                    : o.hz;
        // At 60 frames a second the most is 86400 * 60 = 5184000. With jitter the rate is 1 /
        // 0.022, about 45.45, which gives 3927272 after the fraction is cut off.
        const long most = long(MOST_GAME_SECONDS * framesPerSecond);
        if (o.frames > most)
            return fail("--frames " + std::to_string(o.frames) +
                        " is more than a day of game time (at most " + std::to_string(most) +
                        " frames at " + std::to_string(long(framesPerSecond)) + " a second)");
    }
    // Both outputs are tied to the --at moments, so without any moment there would be nothing to
    // write.
    if ((!o.screenshotPath.empty() || !o.dumpStatePath.empty()) && o.at.empty())
        return fail("--screenshot and --dump-state need --at SECONDS");
    // Each of --level, --classic and --scene picks the screen to open, so this check and the next
    // allow only one of the three.
    if (o.level && o.classicStage) return fail("--level and --classic cannot be combined");
    if (!o.scene.empty() && (o.level || o.classicStage))
        return fail("--scene cannot be combined with --level or --classic");
    return r;
}

} // namespace app
