/*
 * Turns the program's arguments into Options, or into an error message at the first argument it
 * cannot accept. ParseCommandLine looks each argument up in two tables, one of plain flags and one
 * of options whose handler checks and stores the value that follows. The small converters above it
 * accept a text only if the whole of it is valid and in range. Checks that involve several options
 * or the file system wait until the loop has seen every argument, so the order of the options does
 * not matter to them.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <system_error>

namespace app {
namespace {

// from_chars skips no spaces and takes no plus sign, and the end test refuses leftovers, so "12x",
// " 12" and an empty text all fail, as does a number too big for long long. A number outside lo to
// hi is still written to `out`, so callers use it only on true.
bool ToInt(const std::string& s, long long lo, long long hi, long long& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= lo && out <= hi;
}

// stod throws on text without a number and on overflow, hence the catch. It also reads "inf" and
// "nan", which isfinite turns away, and `used` catches a tail as in "5s".
bool ToSeconds(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out) && out >= 0;
    } catch (...) {
        return false;
    }
}

// A stage number: positive and small enough to count in an int; whether the stage files hold it is
// known only once they are read.
constexpr long long kLargestStageNumber = 1'000'000;

// "7" gives 7 to 7 and "2-5" gives 2 to 5, both ends included. "5-2", "-3" and "1-2-3" fail, the
// last because its second half "2-3" is no number. The outputs are written only once the whole
// text has passed.
bool ToStageRange(const std::string& s, int& first, int& last) {
    size_t dash = s.find('-');
    long long a = 0, b = 0;
    if (dash == std::string::npos) {
        if (!ToInt(s, 1, kLargestStageNumber, a)) return false;
        first = last = static_cast<int>(a);
        return true;
    }
    if (!ToInt(s.substr(0, dash), 1, kLargestStageNumber, a) ||
        !ToInt(s.substr(dash + 1), 1, kLargestStageNumber, b) || a > b)
        return false;
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    return true;
}

// "WxH", each side 64 to 8192: small enough for any GL driver, large enough to lay a screen out.
bool ToSize(const std::string& s, int& width, int& height) {
    size_t x = s.find('x');
    long long w = 0, h = 0;
    if (x == std::string::npos || !ToInt(s.substr(0, x), 64, 8192, w) || !ToInt(s.substr(x + 1), 64, 8192, h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

// Written by hand apart from the parser's tables, so a new option needs an entry in both.
std::string Usage() {
    return "usage: boarding [options]\n"
           "  --headless                 no window and no audio device; virtual clock\n"
           "  --data-dir DIR             where progress is stored\n"
           "  --settings FILE            scene settings\n"
           "  --resources DIR            the folder of the stage files (DIR/TextAsset/Stage)\n"
           "  --seed N                   random seed\n"
           "  --autoplay                 a built-in player plays, stage by stage\n"
           "  --joystick                 with --autoplay: steer with the arrows and the joystick\n"
           "  --by-hints                 with --autoplay: every drop is the hint's\n"
           "  --show-hint                with --start-stage: ask one hint once play opens\n"
           "  --trace-pointer            with --autoplay: print each press and release, and the seats\n"
           "  --trace-forecast           with --autoplay: print each drop's bump forecast and its walk's "
           "bumps\n"
           "  --stages A-B               with --autoplay: which stages (default: all)\n"
           "  --start-stage N            start stage N at once\n"
           "  --seconds S                stop after S seconds of game time\n"
           "  --screenshot FILE [--at S] draw one frame to a PNG\n"
           "  --size WxH                 window size, or headless the picture's size in pixels\n"
           "  --test-scene               the renderer's small test scene instead of the game\n"
           "  --timeline                 print when the window, the menu and the promotion clip came up,\n"
           "                             and every frame slower than 1/30 s, on stderr\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    using Handler = std::function<bool(const std::string&)>;
    // Scratch shared by the number handlers; each one reads it only after its own ToInt has
    // succeeded.
    long long n = 0;
    const std::map<std::string, Handler> withValue = {
        {"--data-dir",
         [&](auto& v) {
             o.dataDir = v;
             return !v.empty();
         }},
        {"--settings",
         [&](auto& v) {
             o.settingsFile = v;
             return !v.empty();
         }},
        {"--seed",
         [&](auto& v) {
             // The comma expression ends in seedGiven = true, so seed 0 counts as accepted. The
             // upper limit is the largest 32-bit unsigned value.
             return ToInt(v, 0, 4294967295LL, n) && (o.seed = static_cast<unsigned>(n), o.seedGiven = true);
         }},
        {"--stages", [&](auto& v) { return ToStageRange(v, o.firstStage, o.lastStage); }},
        {"--start-stage",
         [&](auto& v) {
             // The assigned number itself serves as the success result, which works only because
             // the lower limit is 1: a stage 0 would read as a bad value.
             return ToInt(v, 1, kLargestStageNumber, n) && (o.startStage = static_cast<int>(n));
         }},
        {"--resources",
         [&](auto& v) {
             o.resources = v;
             return !v.empty();
         }},
        {"--seconds", [&](auto& v) { return ToSeconds(v, o.seconds); }},
        {"--screenshot",
         [&](auto& v) {
             o.screenshot = v;
             return !v.empty();
         }},
        {"--at", [&](auto& v) { return ToSeconds(v, o.screenshotAt); }},
        {"--size", [&](auto& v) { return ToSize(v, o.width, o.height); }},
    };
    const std::map<std::string, bool*> flags = {
        {"--headless", &o.headless},
        {"--autoplay", &o.autoplay},
        {"--joystick", &o.joystick},
        {"--by-hints", &o.byHints},
        {"--show-hint", &o.showHint},
        {"--trace-pointer", &o.tracePointer},
        {"--trace-forecast", &o.traceForecast},
        {"--test-scene", &o.testScene},
        {"--help", &o.help},
        {"-h", &o.help},
        {"--timeline", &o.timeline},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (auto f = flags.find(a); f != flags.end()) {
            *f->second = true;
        } else if (auto h = withValue.find(a); h != withValue.end()) {
            if (i + 1 >= args.size()) return {o, a + " needs a value"};
            // Stepping `i` here consumes the value, while `a` still refers to the option's name
            // for the message. The value is taken whatever it looks like, so "--data-dir
            // --headless" names a folder "--headless". A repeated option overwrites the earlier
            // value.
            if (!h->second(args[++i])) return {o, "bad value for " + a + ": '" + args[i] + "'"};
        } else {
            return {o, "unknown option '" + a + "'"};
        }
    }
    // A settings file asked for by name and not there would silently give the built-in settings (another
    // server, no trusted certificate): refuse to start instead, whatever the log level.
    // The error_code form: a path too long for the file system or a symlink loop is a bad argument, not
    // an exception out of the parser.
    std::error_code pathError;
    // Opening the file as well finds one that exists but may not be read, which is_regular_file
    // does not test. A missing file can also set pathError, so that code is left out below and
    // gets the plain wording.
    if (!o.settingsFile.empty() &&
        (!std::filesystem::is_regular_file(o.settingsFile, pathError) || !std::ifstream(o.settingsFile)))
        return {o, "--settings " + o.settingsFile + ": " +
                       (pathError && pathError != std::errc::no_such_file_or_directory
                            ? pathError.message()
                            : "no such file, or it cannot be read")};
    // "--seconds 6 --screenshot s.png" pictures the scene as it stands at the end of those six seconds.
    bool atGiven = std::find(args.begin(), args.end(), "--at") != args.end();
    // One frame at 30 fps before the end, so the picture falls inside the run: 6 seconds gives
    // about 5.967, and a run shorter than a frame gives 0. A time given with --at stays as it is.
    if (!atGiven && !o.screenshot.empty() && o.seconds > 0)
        o.screenshotAt = std::max(0.0, o.seconds - 1.0 / 30.0);
    return r;
}

}  // namespace app
