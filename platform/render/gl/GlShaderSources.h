#pragma once

#include <string>

namespace cd {

// The renderer's shaders. Their bodies keep to what both GLSL 3.30 core and GLSL ES 3.00 accept
// (explicit attribute locations, one fragment output, no default-precision surprises), and the
// version line is put in front when they are compiled, so a GLES 3 build uses them unchanged.
class GlShaderSources {
  public:
    enum class Stage { Vertex, Fragment };

    static const char* const kLitVertex;
    static const char* const kLitFragment;
    static const char* const kShadowVertex;
    static const char* const kShadowFragment;
    static const char* const kSkyVertex;
    static const char* const kSkyFragment;
    static const char* const kColorVertex;
    static const char* const kColorFragment;
    static const char* const kUiVertex;
    static const char* const kUiFragment;

    // The version line (and, for ES, the precision lines) followed by `body`.
    static std::string Prefixed(const char* body, Stage stage, bool es);
};

}  // namespace cd
