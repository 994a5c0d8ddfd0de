// boarding: the game. See README for the options.
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "boarding: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
#ifdef __EMSCRIPTEN__
    // A page's frames run after main has given the browser back its thread: the game must outlive
    // main's stack, so it is never freed.
    auto* game = new app::App(parsed.options);
    return game->Run();
#else
    app::App game(parsed.options);
    return game.Run();
#endif
}
