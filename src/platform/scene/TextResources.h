#pragma once
// Text resources by path ("TextAsset/Stage/Main") from files under the resources folder: the file is
// "<root>/<path>", "<root>/<path>.json" or "<root>/<path>.txt", the first that exists. The root is found
// next to the binary (its folder, then its parent folder), then in the source tree it was built from,
// unless one is configured.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class TextResources {
public:
    TextResources() : root_(FindDefaultRoot()) {}

    void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
    const std::filesystem::path& root() const { return root_; }

    /// The text of the resource, or nothing (with one log line) when it is missing or unreadable, or
    /// when the path would leave the resources folder.
    std::optional<std::string> Load(std::string_view path) const;

    static std::filesystem::path FindDefaultRoot();

private:
    std::filesystem::path root_;
};

}  // namespace platform
