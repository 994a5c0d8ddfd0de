/*
 * Turns two shader bodies into a linked program and remembers its uniform locations. Build
 * compiles both stages, links them and only then replaces the program it holds, so a failed
 * rebuild leaves the earlier one usable. Uniform asks the held program directly and does not need
 * Use first.
 */
#include "platform/render/GlProgram.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "platform/log/Log.h"

namespace platform {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so the result is a valid empty string when the driver has no log.
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
    isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
              : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint Compile(std::string_view name, GLenum stage, std::string_view body) {
    // GLSL wants the version line before any other code, so a body must not bring its own.
    std::string source = GlProgram::Header() + std::string(body);
    const char* text = source.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint good = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &good);
    if (!good) {
        Log::Error("shader {} ({}) does not compile: {}", name,
                   stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

std::string GlProgram::Header() {
    if (epoxy_is_desktop_gl()) return "#version 330 core\n";
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

bool GlProgram::Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexBody);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentBody);
    // Both stages are compiled before this test, so errors in both are logged in one run. The
    // stage that did compile still has to be deleted.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here and goes away with the program, so the
    // paths below need to delete just the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint good = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &good);
    if (!good) {
        Log::Error("shader {} does not link: {}", name, InfoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = program;
    // Locations belong to one linked program; kept ones could point at other uniforms in the new
    // program.
    uniforms_.clear();
    return true;
}

void GlProgram::Use() const { glUseProgram(id_); }

int GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    int location = glGetUniformLocation(id_, name);
    // A -1 is stored too, so a missing name asks the driver only once per build.
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace platform
