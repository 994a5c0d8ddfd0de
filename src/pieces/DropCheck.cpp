#include "pieces/DropCheck.h"

#include <algorithm>

#include "core/MouseStatus.h"
#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "pieces/ObjectRayCast.h"
#include "platform/scene/Object.h"

namespace game {

namespace {

bool Holds(const std::vector<Drops*>& list, const Drops* cell) {
    return std::find(list.begin(), list.end(), cell) != list.end();
}

}  // namespace

DropCheck DropCheck::Of(const Drags& group) {
    DropCheck check;
    MouseStatus* record = MouseStatus::Instance;
    if (!record || group.child.empty()) return check;
    for (ObjectRayCast* caster : group.ghostRayCast)
        check.seats.push_back(caster && caster->gameObject().activeInHierarchy() ? caster->cell() : nullptr);
    const auto& candidates = record->whereToDropTemp;
    for (Drops* seat : check.seats) {
        Preview p = Preview::Off;
        if (seat && Holds(record->whereToDrop, seat))
            p = Preview::Taken;
        else if (seat && std::count(check.seats.begin(), check.seats.end(), seat) > 1)
            p = Preview::Shared;
        else if (seat && Holds(candidates, seat))
            p = Preview::Free;
        check.previews.push_back(p);
    }
    // Each preview puts the free seat it is over on the candidate list once, so the list holds one seat
    // per person, none twice, exactly when every preview is over a free seat of its own. A list with
    // more entries than people is refused too: the placement would give a person a seat that no preview
    // shows.
    const size_t people = group.child.size();
    std::vector<Drops*> distinct = candidates;
    SortBySeat(distinct);
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    check.fits = candidates.size() == people && distinct.size() == people;
    return check;
}

bool DropCheck::overTrain() const {
    return std::any_of(seats.begin(), seats.end(), [](const Drops* s) { return s != nullptr; });
}

bool DropCheck::Blocks(size_t i) const {
    return !fits && i < previews.size() && previews[i] != Preview::Free && overTrain();
}

void DropCheck::SortBySeat(std::vector<Drops*>& seats) {
    std::stable_sort(seats.begin(), seats.end(),
                     [](Drops* a, Drops* b) { return a->gameObject().name < b->gameObject().name; });
}

}  // namespace game
