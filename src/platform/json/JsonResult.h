#pragma once
// What a JSON read gives back: the record, or a text saying what went wrong and where.

#include <string>
#include <utility>

namespace platform {

/// Either a record read from JSON (ok()) or an error text (not ok()). The record is always there: after
/// an error, value() holds a default-made T, so a caller that logs the error can go on with defaults.
template <typename T>
class JsonResult {
public:
    static JsonResult Success(T value) { return JsonResult(std::move(value), {}); }
    static JsonResult Failure(std::string error) {
        return JsonResult(T{}, error.empty() ? std::string("unknown error") : std::move(error));
    }

    bool ok() const { return failure.empty(); }
    const T& value() const { return record; }
    /// Empty when ok(); otherwise never empty.
    const std::string& error() const { return failure; }

private:
    JsonResult(T value, std::string error) : record(std::move(value)), failure(std::move(error)) {}

    T record;
    std::string failure;
};

}  // namespace platform
