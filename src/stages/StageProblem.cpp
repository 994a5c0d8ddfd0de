/*
 * Turns a stage-data fault into one line, leaving out a whole-file record and an empty field.
 */
#include "stages/StageProblem.h"

namespace game {

std::string StageProblem::Describe() const {
    std::string line = "stage data " + fileName;
    if (record != kWholeFile) line += ", record " + std::to_string(record);
    if (!field.empty()) line += ", field " + field;
    return line + ": " + what;
}

}  // namespace game
