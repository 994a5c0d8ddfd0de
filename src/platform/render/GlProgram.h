#pragma once
// One linked OpenGL shader program. Shader bodies are written once in the shared subset of GLSL 3.30
// core and GLSL ES 3.00; Build puts the header that the current context needs in front of them.
// Needs a current GL context; main thread only.

#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; false (and one log line with the compiler's words) on failure.
    bool Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody);
    bool ok() const { return id_ != 0; }
    void Use() const;
    /// The uniform's location, -1 when the program has none of that name (GL ignores -1).
    int Uniform(const char* name);

    /// "#version 330 core" on desktop GL, "#version 300 es" with default precisions on GLES.
    static std::string Header();

private:
    unsigned id_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace platform
