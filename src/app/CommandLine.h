#pragma once
// The options of the `boarding` binary (see README). Parse never exits: it returns the options or an
// error text naming the bad argument, and main decides.

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::string dataDir;       ///< empty: the per-user data folder
    std::string settingsFile;  ///< empty: resources/settings.json
    std::string resources;     ///< the text resources' folder (the stage files); empty: the one found
    unsigned seed = 0;
    bool seedGiven = false;
    bool autoplay = false;
    bool joystick = false;      ///< with --autoplay: steer with the arrows and the joystick
    bool byHints = false;       ///< with --autoplay: every drop is the hint button's
    bool showHint = false;      ///< with --start-stage: ask one hint once play opens
    bool tracePointer = false;  ///< with --autoplay: print each press and release and the seats' places
    bool traceForecast =
        false;  ///< with --autoplay: print each drop's bump forecast and what its walk bumped
    /// Stage numbers are checked against the stage files once they are read (App): the command line
    /// only knows they are positive. lastStage 0: through the last stage.
    int firstStage = 1, lastStage = 0;
    int startStage = 0;  ///< 0: none
    double seconds = 0;  ///< 0: no limit
    std::string screenshot;
    double screenshotAt = 0;  ///< without --at: the last frame of --seconds, or the first frames
    bool testScene = false;   ///< draw the renderer's small test scene instead of the game
    bool timeline = false;    ///< stamp the start-up's moments and the slow frames on stderr
    /// --size WxH: the window's size (SDL units), or headless the picture's size in pixels; 0: the
    /// defaults (a 540 x 960 window, a 1080 x 1920 picture).
    int width = 0, height = 0;
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  ///< empty when the arguments were good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

}  // namespace app
