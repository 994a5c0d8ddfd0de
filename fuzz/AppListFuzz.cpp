// The promotion server's answer on any text, read as the game reads it: the bare array of app records
// (the game reads what sits inside the wrapper on its own, since a wrapped text such as
// {"apps":[...],"more":1} reads where the answer alone does not). An answer that reads reads the same
// wrapped as the cache stores it, and a list written and read back is the same.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "ads/B_Apps.h"
#include "platform/json/JsonCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto list = platform::JsonCodec::Read<std::vector<game::B_App>>(text);
    const auto wrapped = platform::JsonCodec::Read<game::B_Apps>("{\"apps\":" + std::string(text) + "}");
    if (!list.ok()) return 0;
    if (!wrapped.ok() ||
        platform::JsonCodec::Write(wrapped.value().apps) != platform::JsonCodec::Write(list.value()))
        fuzz::Fail("an answer that reads reads differently wrapped");
    const std::string written = platform::JsonCodec::Write(list.value());
    const auto again = platform::JsonCodec::Read<std::vector<game::B_App>>(written);
    if (!again.ok() || platform::JsonCodec::Write(again.value()) != written)
        fuzz::Fail("an app list written and read back differs");
    return 0;
}
