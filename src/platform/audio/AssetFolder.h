#pragma once
// Where the files made at build time live (the synthesised sounds under "Sounds/"): the folder
// "generated" next to the running binary when there is one (an installed or copied game carries it
// along), else the build tree's folder, whose path is baked in when the engine is compiled.

#include <filesystem>

namespace platform {

class AssetFolder {
public:
    /// The generated-assets folder. It may not exist (a build that never ran the sound tool); callers
    /// then fail to open files in it and log that. Any thread; the answer never changes during a run.
    static const std::filesystem::path& Generated();

    /// "<Generated()>/Sounds".
    static std::filesystem::path Sounds() { return Generated() / "Sounds"; }

private:
    static std::filesystem::path Find();
};

}  // namespace platform
