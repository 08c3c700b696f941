/*
 * Runs each shader source in its table through the external glslangValidator program, once per
 * GLSL flavour. A source goes from its constant through Prefixed, which is given the stage and the
 * flavour, into a file in a temporary folder, and the validator's exit status decides the result.
 * Where the validator cannot be found the test is skipped, not failed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/render/gl/GlShaderSources.h"
#include "support/TempFolder.h"

namespace cd {
namespace {

using Stage = GlShaderSources::Stage;

bool HasValidator() {
    // The shell's "command -v" exits with 0 only when it finds the program; the redirects keep its
    // output out of the test's own.
    return std::system("command -v glslangValidator > /dev/null 2>&1") == 0;
}

// Every shader compiles both as the desktop player builds it (GLSL 3.30 core) and as a GLES 3
// build would (GLSL ES 3.00), checked by the reference compiler.
TEST(GlShaderSourcesTest, EveryShaderCompilesForDesktopAndForGles3) {
    if (!HasValidator()) GTEST_SKIP() << "glslangValidator is not installed (Debian glslang-tools)";
    const struct {
        const char* name;
        const char* body;
        Stage stage;
    } shaders[] = {
        {"lit", GlShaderSources::kLitVertex, Stage::Vertex},
        {"lit", GlShaderSources::kLitFragment, Stage::Fragment},
        {"shadow", GlShaderSources::kShadowVertex, Stage::Vertex},
        {"shadow", GlShaderSources::kShadowFragment, Stage::Fragment},
        {"sky", GlShaderSources::kSkyVertex, Stage::Vertex},
        {"sky", GlShaderSources::kSkyFragment, Stage::Fragment},
        {"color", GlShaderSources::kColorVertex, Stage::Vertex},
        {"color", GlShaderSources::kColorFragment, Stage::Fragment},
        {"ui", GlShaderSources::kUiVertex, Stage::Vertex},
        {"ui", GlShaderSources::kUiFragment, Stage::Fragment},
    };
    test::TempFolder folder;
    for (const auto& shader : shaders) {
        // Each body is written twice, so the lit vertex shader yields lit-core.vert and
        // lit-es.vert.
        for (const bool es : {false, true}) {
            // The validator tells the stage from the file's extension.
            const std::string file = std::string(shader.name) + (es ? "-es" : "-core") +
                                     (shader.stage == Stage::Vertex ? ".vert" : ".frag");
            SCOPED_TRACE(file);
            const auto path = folder.Write(file, GlShaderSources::Prefixed(shader.body, shader.stage, es));
            const auto log = folder.path / (file + ".log");
            const std::string command =
                "glslangValidator '" + path.string() + "' > '" + log.string() + "' 2>&1";
            // The log is read only when the check fails, since gtest evaluates the streamed
            // message only then.
            EXPECT_EQ(std::system(command.c_str()), 0) << test::TempFolder::Read(log);
        }
    }
}

}  // namespace
}  // namespace cd
