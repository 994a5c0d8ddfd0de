/*
 * Edits the shared candidate list for the casts. Entries are not merged: two ghosts over one free
 * cell add it twice, and each Exit erases one, so the other's entry survives.
 */
#include "pieces/Drops.h"

#include <algorithm>

#include "core/MouseStatus.h"

namespace game {

void Drops::Enter() {
    MouseStatus* record = MouseStatus::Instance;
    if (!record) return;
    auto& taken = record->whereToDrop;
    if (std::find(taken.begin(), taken.end(), this) != taken.end()) return;
    record->whereToDropTemp.push_back(this);
}

void Drops::Exit() {
    MouseStatus* record = MouseStatus::Instance;
    if (!record) return;
    auto& candidates = record->whereToDropTemp;
    auto it = std::find(candidates.begin(), candidates.end(), this);
    if (it != candidates.end()) candidates.erase(it);
}

}  // namespace game
