#pragma once
// The object a stage file is read into: the files are bare arrays, so the reader wraps the text as
// {"Stage": <file>} and takes the array back out of this record. Each record type declares its own
// wrapper for the JSON codec next to itself (PLATFORM_JSON_RECORD(Wrapper<T>, Stage)).

#include <vector>

namespace game {

template <typename T>
struct Wrapper {
    std::vector<T> Stage;
};

}  // namespace game
