/*
 * Looks up a piece's people through its Drags component, giving an empty list when it has none.
 */
#include "content/WorldFixture.h"

#include "pieces/Drags.h"

namespace content_testing {

std::vector<platform::Object*> WorldFixture::PeopleOf(platform::Object& piece) {
    auto* drags = piece.GetComponent<game::Drags>();
    return drags ? drags->child : std::vector<platform::Object*>{};
}

}  // namespace content_testing
