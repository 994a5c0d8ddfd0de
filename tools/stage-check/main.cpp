// build/stage-check DIR: checks the five stage files in DIR (resources/TextAsset/Stage) and solves every
// train. --measure DIR prints how hard each stage is instead; --footprints and --slots print the piece
// formations and the waiting slots the game is built with, for the stage generator. Exit status 0 when the
// data is sound, 1 on any fault, 2 on a wrong command line.

#include <iostream>
#include <string>

#include "StageCheck.h"

int main(int argc, char** argv) {
    const std::string first = argc > 1 ? argv[1] : "";
    if (argc == 2 && first == "--footprints") {
        tools::StageCheck::PrintFootprints(std::cout);
        return 0;
    }
    if (argc == 2 && first == "--slots") {
        tools::StageCheck::PrintSlots(std::cout);
        return 0;
    }
    const bool measure = argc == 3 && first == "--measure";
    if (argc != 2 && !measure) {
        std::cerr << "usage: stage-check DIR             (the folder holding Main.json, Door1..3.json, "
                     "RushHour.json)\n"
                     "       stage-check --measure DIR   how hard each stage is\n"
                     "       stage-check --footprints    the piece formations, as JSON\n"
                     "       stage-check --slots         where the groups wait, as JSON\n";
        return 2;
    }
    tools::StageCheck check(std::cout);
    const int faults = measure ? check.Measure(argv[2]) : check.Run(argv[1]);
    return faults == 0 ? 0 : 1;
}
