// build/stage-check DIR: checks the five stage files in DIR (resources/TextAsset/Stage) and solves every
// train. Exit status 0 when the data is sound, 1 on any fault, 2 on a wrong command line.

#include <iostream>

#include "StageCheck.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr
            << "usage: stage-check DIR   (the folder holding Main.json, Door1..3.json, RushHour.json)\n";
        return 2;
    }
    tools::StageCheck check(std::cout);
    return check.Run(argv[1]) == 0 ? 0 : 1;
}
