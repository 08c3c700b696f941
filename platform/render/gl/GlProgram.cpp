/*
 * Builds a GL program from a vertex and a fragment body, each passed through
 * GlShaderSources::Prefixed before compiling. The constructor either leaves a linked program or
 * throws with the driver's log, having deleted the GL objects it made up to then.
 */
#include "platform/render/gl/GlProgram.h"

#include <stdexcept>
#include <vector>

#include "platform/render/gl/GlShaderSources.h"

namespace cd {

namespace {

GLuint Compile(const std::string& name, GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so an empty log still reads as a terminated string.
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error("shader " + name +
                                 (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 " does not compile: " + log.data());
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const std::string& name, const char* vertexBody, const char* fragmentBody) {
    using Stage = GlShaderSources::Stage;
    const GLuint vertex =
        Compile(name, GL_VERTEX_SHADER, GlShaderSources::Prefixed(vertexBody, Stage::Vertex, false));
    GLuint fragment = 0;
    // The vertex shader is a bare GL name with no owner, so a failing fragment stage has to delete
    // it before the exception leaves.
    try {
        fragment = Compile(name, GL_FRAGMENT_SHADER,
                           GlShaderSources::Prefixed(fragmentBody, Stage::Fragment, false));
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here; GL drops them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program_, length, nullptr, log.data());
        // The destructor does not run when a constructor throws, so the program is deleted here.
        glDeleteProgram(program_);
        program_ = 0;
        throw std::runtime_error("shader " + name + " does not link: " + log.data());
    }
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

// The lookup does not need the program in use, but setting the value through glUniform does.
GLint GlProgram::Uniform(const char* name) const {
    return glGetUniformLocation(program_, name);
}

void GlProgram::Use() const {
    glUseProgram(program_);
}

}  // namespace cd
