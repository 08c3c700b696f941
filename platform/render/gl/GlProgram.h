#pragma once

#include <string>

#include "platform/render/gl/GlApi.h"

namespace cd {

// A linked GL shader program. Throws std::runtime_error with the compiler's log when a stage
// does not compile or the program does not link.
class GlProgram {
  public:
    GlProgram(const std::string& name, const char* vertexBody, const char* fragmentBody);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return program_; }
    // -1 when the program has no such uniform (or the compiler dropped it as unused).
    GLint Uniform(const char* name) const;
    void Use() const;

  private:
    GLuint program_ = 0;
};

}  // namespace cd
