// The binary's options, and a real headless run of it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/CommandLine.h"

namespace {

using app::ParseCommandLine;

// Parses in-process, without starting the binary. All the options share one argument list, so a
// flag that swallowed its neighbour would show up here; "3-5" must come back as firstStage 3 and
// lastStage 5.
TEST(CommandLine, ReadsEveryOption) {
    auto r = ParseCommandLine({"--headless", "--seconds", "2.5", "--seed", "7", "--data-dir", "/tmp/x",
                               "--autoplay", "--stages", "3-5", "--screenshot", "a.png", "--at", "4",
                               "--size", "432x960", "--trace-pointer"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.tracePointer);
    EXPECT_TRUE(r.options.headless);
    EXPECT_DOUBLE_EQ(r.options.seconds, 2.5);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_EQ(r.options.firstStage, 3);
    EXPECT_EQ(r.options.lastStage, 5);
    EXPECT_EQ(r.options.screenshot, "a.png");
    EXPECT_DOUBLE_EQ(r.options.screenshotAt, 4);
    EXPECT_EQ(r.options.width, 432);
    EXPECT_EQ(r.options.height, 960);
}

// A successful parse leaves error empty, so find returns npos and the case fails: one check covers
// both the refusal and its wording.
TEST(CommandLine, RejectsBadArgumentsNamingThem) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // "10x960" has the right shape and is refused for its width alone, while "432" and "432x960x2"
    // have the wrong number of parts. "/tmp" exists but is a directory, which counts as no file.
    for (const Case& c :
         {Case{{"--frobnicate"}, "--frobnicate"}, Case{{"--seconds"}, "--seconds"},
          Case{{"--seconds", "-1"}, "-1"}, Case{{"--seed", "x"}, "x"}, Case{{"--stages", "5-2"}, "5-2"},
          Case{{"--stages", "0-3"}, "0-3"}, Case{{"--start-stage", "0"}, "0"}, Case{{"--size", "432"}, "432"},
          Case{{"--size", "10x960"}, "10x960"}, Case{{"--size", "432x960x2"}, "432x960x2"},
          Case{{"--settings", "/nonexistent/settings.json"}, "/nonexistent/settings.json: no such file"},
          Case{{"--settings", "/tmp"}, "/tmp: no such file"}}) {
        auto r = ParseCommandLine(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
}

// The shell parses args, so callers quote any path that needs it. std::system returns a wait
// status rather than the exit code, hence the unpacking; -1 means no normal exit.
int RunBoarding(const std::string& args) {
    int status = std::system((std::string(BOARDING_BINARY) + " " + args + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The file system refuses these paths with an error, not an answer: each must still be a clear line and
// exit 2 from the real binary, never an uncaught exception.
TEST(CommandLine, ASettingsPathTheFileSystemRefusesIsABadArgument) {
    const auto loop =
        std::filesystem::temp_directory_path() / ("boarding-loop-" + std::to_string(::getpid()));
    std::filesystem::remove(loop);
    // A link to itself makes any lookup through it fail with ELOOP. create_symlink throws if the
    // name is taken, so a leftover link is removed first.
    std::filesystem::create_symlink(loop, loop);
    // 5000 characters exceed Linux's limits of 255 bytes for a name and 4096 for a path.
    const std::string tooLong = "/tmp/" + std::string(5000, 'x') + "/settings.json";
    for (const std::string& path : {loop.string(), tooLong}) {
        auto r = ParseCommandLine({"--settings", path});
        // The message may repeat the long path, so only its start is printed.
        EXPECT_NE(r.error.find("--settings"), std::string::npos) << r.error.substr(0, 200);
        EXPECT_EQ(RunBoarding("--headless --seconds 1 --settings '" + path + "'"), 2);
    }
    std::filesystem::remove(loop);
}

TEST(HeadlessRun, StopsAfterTheGivenGameSecondsAndStoresInTheDataDir) {
    auto dir = std::filesystem::temp_directory_path() / ("boarding-run-" + std::to_string(::getpid()));
    // Starting without the folder means a progress.db found below was written by this run.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(RunBoarding("--headless --seconds 2 --seed 3 --data-dir " + dir.string()), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "progress.db"));
    EXPECT_EQ(RunBoarding("--headless --bogus"), 2);
    std::filesystem::remove_all(dir);
}

}  // namespace
