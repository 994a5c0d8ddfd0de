#pragma once
// Templates by path ("Prefabs/Pieces/Piece_5"): each path names a builder that the content registers at
// boot. Scene::Instantiate makes the copy's root object and runs the builder on it.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Object;

using TemplateBuilder = std::function<void(Object& root)>;

class TemplateLibrary {
public:
    /// Registers (or replaces) the builder for `path`.
    void Register(std::string path, TemplateBuilder builder) {
        builders_[std::move(path)] = std::move(builder);
    }
    /// The builder for `path`, or nullptr when none is registered.
    const TemplateBuilder* Find(std::string_view path) const {
        auto it = builders_.find(path);
        return it == builders_.end() ? nullptr : &it->second;
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> out;
        for (auto& [path, builder] : builders_) out.push_back(path);
        return out;
    }

private:
    std::map<std::string, TemplateBuilder, std::less<>> builders_;
};

}  // namespace platform
