#pragma once
// A shared library opened at run time rather than linked, for the large ones a run may never need
// (libmpv, libcurl): the first of its names that the dynamic loader opens, never closed (threads the
// library starts may outlive any user of it). A module keeps a table of the library's functions and
// fills it once with LoadOnce. Desktop only: the browser build has no shared libraries.

#include <initializer_list>
#include <mutex>
#include <string>

namespace platform {

class RuntimeLibrary {
public:
    /// Opens the first of `names` that loads; `label` names the library in the reasons ("libmpv").
    RuntimeLibrary(std::initializer_list<const char*> names, const char* label);

    /// Fills `into` with the function `name`; when the library is not open or lacks it, `into` is null
    /// and why() says so (the first fault only).
    template <typename F>
    void Find(const char* name, F& into) {
        into = reinterpret_cast<F>(Symbol(name));
        if (!into) Fail(std::string(label_) + " has no " + name);
    }
    void Fail(std::string why) {
        if (why_.empty()) why_ = std::move(why);
    }
    /// Empty while every step so far has worked.
    const std::string& why() const { return why_; }

private:
    void* Symbol(const char* name) const;

    void* handle_ = nullptr;
    const char* label_;
    std::string why_;
};

/// The table of type Table that `open` fills (returning why it failed, or empty), made on the first
/// call from any thread and kept until the process ends; nullptr, with the reason in `why`, when it
/// failed.
template <typename Table, typename Open>
const Table* LoadOnce(Open open, std::string* why) {
    struct Loaded {
        Table table;
        std::string why;
    };
    static Loaded loaded;
    static std::once_flag once;
    std::call_once(once, [&] { loaded.why = open(loaded.table); });
    if (!loaded.why.empty() && why) *why = loaded.why;
    return loaded.why.empty() ? &loaded.table : nullptr;
}

}  // namespace platform
