// The stage file reader on any text: read as each of the five record types, checked by the format rules
// the game runs at start-up, written back and read again; and the indenter on the same text.

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "FuzzCheck.h"
#include "stages/JsonParser.h"
#include "stages/StageDataCheck.h"
#include "stages/StageDoor1.h"
#include "stages/StageDoor2.h"
#include "stages/StageDoor3.h"
#include "stages/StageFileReader.h"
#include "stages/StageMain.h"
#include "stages/StageRushHour.h"

namespace {

using game::StageFileId;

template <typename T>
void ReadAs(StageFileId file, std::string_view text, game::StageDataCheck& check) {
    const std::vector<T> records = game::StageFileReader::Read<T>(file, game::JsonParser::Wrap(text), check);
    if constexpr (std::is_same_v<T, game::StageMain>)
        check.CheckMain(records);
    else
        check.CheckTrains(file, records);
    // Whatever the reader took, the writer gives back as text that reads as the same records.
    for (bool pretty : {false, true})
        if (game::JsonParser::FromJson<T>(game::JsonParser::ToJson(records, pretty)) != records)
            fuzz::Fail("stage records written and read back differ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    game::StageDataCheck check({"Main", "Door1", "Door2", "Door3", "RushHour"});
    ReadAs<game::StageMain>(StageFileId::Main, text, check);
    ReadAs<game::StageDoor1>(StageFileId::Door1, text, check);
    ReadAs<game::StageDoor2>(StageFileId::Door2, text, check);
    ReadAs<game::StageDoor3>(StageFileId::Door3, text, check);
    ReadAs<game::StageRushHour>(StageFileId::RushHour, text, check);
    for (int stage = -1; stage <= check.stages(); ++stage) check.IsStagePlayable(stage);
    for (const game::StageProblem& problem : check.problems()) problem.Describe();
    game::JsonParser::Indent(text);
    return 0;
}
