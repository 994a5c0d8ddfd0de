// The promotion server's catalog reader on any text; every answer made from a catalog it took must be an
// app list the game reads.

#include <cstdint>
#include <string>
#include <vector>

#include "Catalog.h"
#include "FuzzCheck.h"
#include "ads/B_App.h"
#include "platform/json/JsonCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    promo::Catalog catalog;
    std::string error;
    if (!catalog.Parse(std::string(reinterpret_cast<const char*>(data), size), error)) {
        if (error.empty()) fuzz::Fail("a refused catalog without a reason");
        return 0;
    }
    for (int platform : {0, 1, 2}) {
        const std::string answer =
            catalog.AnswerFor("com.example.boarding", platform, "https://127.0.0.1:8443");
        if (!platform::JsonCodec::Read<std::vector<game::B_App>>(answer).ok())
            fuzz::Fail("the game cannot read an answer of the server");
    }
    return 0;
}
