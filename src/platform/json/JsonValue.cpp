#include "platform/json/JsonValue.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace platform {
namespace {

bool KeyBefore(const JsonValue::Member& a, const JsonValue::Member& b) { return a.first < b.first; }

/// Stable: of members with equal keys, the one given last stays last.
void SortByKey(JsonValue::Object& members) {
    // Most objects have a handful of members; a merge sort would allocate a buffer for each of them.
    constexpr std::size_t kInsertionSortUpTo = 32;
    if (members.size() > kInsertionSortUpTo) {
        std::stable_sort(members.begin(), members.end(), KeyBefore);
        return;
    }
    for (std::size_t i = 1; i < members.size(); ++i) {
        if (!KeyBefore(members[i], members[i - 1])) continue;
        JsonValue::Member moving = std::move(members[i]);
        std::size_t j = i;
        for (; j > 0 && KeyBefore(moving, members[j - 1]); --j) members[j] = std::move(members[j - 1]);
        members[j] = std::move(moving);
    }
}

/// On sorted members, keeps the last of each run of equal keys.
void KeepLastOfEachKey(JsonValue::Object& members) {
    auto out = members.begin();
    for (auto run = members.begin(); run != members.end();) {
        auto last = run;
        while (std::next(last) != members.end() && std::next(last)->first == run->first) ++last;
        if (out != last) *out = std::move(*last);
        ++out;
        run = std::next(last);
    }
    members.erase(out, members.end());
}

}  // namespace

JsonValue JsonValue::MakeObject(Object members) {
    const auto unsortedOrTwice = std::adjacent_find(
        members.begin(), members.end(), [](const Member& a, const Member& b) { return !KeyBefore(a, b); });
    if (unsortedOrTwice != members.end()) {
        SortByKey(members);
        KeepLastOfEachKey(members);
    }
    return JsonValue(std::in_place_type<Object>, std::move(members));
}

const char* JsonValue::TypeName() const {
    switch (kind()) {
        case Kind::kNull:
            return "null";
        case Kind::kBoolean:
            return "boolean";
        case Kind::kInteger:
        case Kind::kUnsigned:
        case Kind::kFloat:
            return "number";
        case Kind::kString:
            return "string";
        case Kind::kArray:
            return "array";
        case Kind::kObject:
            return "object";
    }
    return "null";
}

double JsonValue::NumberAsDouble() const {
    if (const std::uint64_t* number = IfUnsigned()) return static_cast<double>(*number);
    if (const std::int64_t* number = IfInteger()) return static_cast<double>(*number);
    if (const double* number = IfFloat()) return *number;
    return 0.0;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    const Object* members = IfObject();
    if (members == nullptr) return nullptr;
    const auto at =
        std::lower_bound(members->begin(), members->end(), key,
                         [](const Member& member, std::string_view k) { return member.first < k; });
    return at != members->end() && at->first == key ? &at->second : nullptr;
}

bool JsonValue::operator==(const JsonValue& other) const { return value_ == other.value_; }

void JsonValue::ReleaseChildren() noexcept {
    // Children that have children of their own wait in `pending`; each is emptied the same way before
    // it is destroyed, so no destructor here ever meets a non-empty array or object.
    std::vector<JsonValue> pending;
    auto takeApart = [&pending](JsonValue& value) {
        if (auto* elements = std::get_if<Array>(&value.value_)) {
            for (JsonValue& element : *elements)
                if (element.HasChildren()) pending.push_back(std::move(element));
            elements->clear();
        } else if (auto* members = std::get_if<Object>(&value.value_)) {
            for (Member& member : *members)
                if (member.second.HasChildren()) pending.push_back(std::move(member.second));
            members->clear();
        }
    };
    takeApart(*this);
    while (!pending.empty()) {
        JsonValue next = std::move(pending.back());
        pending.pop_back();
        takeApart(next);
    }
}

}  // namespace platform
