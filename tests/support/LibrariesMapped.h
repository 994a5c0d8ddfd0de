#pragma once
// What the dynamic loader maps in one run of the game binary: it names every library it maps, at start
// and by dlopen, when asked to (LD_DEBUG=files). For checks that a library is opened only when needed.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

/// The loader's log of `BOARDING_BINARY arguments` (a shell word list), run with its progress kept in
/// `folder`; empty when the run failed.
inline std::string LibrariesMapped(const std::filesystem::path& folder, const std::string& arguments) {
    const std::string log = (folder / "loader.txt").string();
    const std::string command = "LD_DEBUG=files LD_DEBUG_OUTPUT='" + log + "' '" + BOARDING_BINARY + "' " +
                                arguments + " --data-dir '" + folder.string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return "";
    std::string mapped;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("loader.txt")) {
            std::ifstream in(entry.path());
            mapped.append(std::istreambuf_iterator<char>(in), {});
        }
    return mapped;
}

}  // namespace testing_support
