// The built-in player taking every drop from the hint button (--autoplay --by-hints): the hints alone
// clear the whole game, through the free hint and the rewarded ads of the simulated network.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(ByHintsAutoplayTest, EveryStageIsClearedByFollowingTheHints) {
    const fs::path data = fs::temp_directory_path() / ("boarding-by-hints-" + std::to_string(::getpid()));
    fs::remove_all(data);
    const std::string command = std::string("'") + BOARDING_BINARY +
                                "' --headless --autoplay --by-hints --seed 3 --data-dir '" + data.string() +
                                "' 2>/dev/null";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    const int status = pclose(pipe);
    fs::remove_all(data);

    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    std::regex stageLine(R"(stage (\d+): cleared, [123] stars)");
    int cleared = 0;
    for (std::sregex_iterator it(out.begin(), out.end(), stageLine), end; it != end; ++it)
        EXPECT_EQ(std::stoi((*it)[1]), ++cleared) << "stages in order";
    EXPECT_EQ(cleared, 20) << out;
}

}  // namespace
