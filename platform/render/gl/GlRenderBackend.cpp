/*
 * Turns a RenderFrame into GL calls. Render draws the shadow map once, then runs DrawPass for each
 * camera, which sets the lit program's per-pass uniforms and draws from solid to see-through.
 * Meshes come from the mesh and texture caches, stamped with frameNumber_ so that idle copies can
 * be swept; blobs, lines and particles are rebuilt as quads in the shared stream_ and drawn with
 * the color program. GL state is global, so each step puts back the depth, blend and culling state
 * that the next one counts on.
 */
#include "platform/render/gl/GlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialDrawParams.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/gl/GlShaderSources.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/Transform.h"

namespace cd {

namespace {

// GPU copies not drawn for this many frames are freed, checked every so many frames.
constexpr uint64_t kSweepEvery = 300;
constexpr uint64_t kUnusedFrames = 600;

void SetColor3(GLint location, const Color& c) {
    glUniform3f(location, c.r, c.g, c.b);
}
void SetVec3(GLint location, const glm::vec3& v) {
    glUniform3f(location, v.x, v.y, v.z);
}
// No transpose, because glm stores matrices by column as GL expects.
void SetMat4(GLint location, const glm::mat4& m) {
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

// The number sent as the first component of uShadow: 0 means no shadow, and any quality other than
// Hard or Soft gives 0.
float ShadowKind(ShadowQuality quality) {
    switch (quality) {
        case ShadowQuality::Hard:
            return 1.0f;
        case ShadowQuality::Soft:
            return 2.0f;
        default:
            return 0.0f;
    }
}

}  // namespace

GlRenderBackend::GlRenderBackend() {
    using S = GlShaderSources;
    lit_ = std::make_unique<GlProgram>("lit", S::kLitVertex, S::kLitFragment);
    shadow_ = std::make_unique<GlProgram>("shadow", S::kShadowVertex, S::kShadowFragment);
    sky_ = std::make_unique<GlProgram>("sky", S::kSkyVertex, S::kSkyFragment);
    color_ = std::make_unique<GlProgram>("color", S::kColorVertex, S::kColorFragment);

    const GlProgram& l = *lit_;
    // Filled by position, so this list must follow the order of the members in LitUniforms. They
    // are all GLint, and a swapped pair would still compile.
    litUniforms_ = {l.Uniform("uModel"),
                    l.Uniform("uNormalMatrix"),
                    l.Uniform("uViewProjection"),
                    l.Uniform("uShadowMatrix"),
                    l.Uniform("uUvTransform"),
                    l.Uniform("uMainTex"),
                    l.Uniform("uShadowMap"),
                    l.Uniform("uColor"),
                    l.Uniform("uEmission"),
                    l.Uniform("uUnlit"),
                    l.Uniform("uSunDirection"),
                    l.Uniform("uSunColor"),
                    l.Uniform("uAmbientSky"),
                    l.Uniform("uAmbientGround"),
                    l.Uniform("uEye"),
                    l.Uniform("uFogColor"),
                    l.Uniform("uFog"),
                    l.Uniform("uShadow"),
                    l.Uniform("uDecal"),
                    l.Uniform("uDecalUvTransform"),
                    l.Uniform("uPearlescent"),
                    l.Uniform("uDecalColor"),
                    l.Uniform("uPaint")};
    const GlProgram& s = *sky_;
    skyUniforms_ = {s.Uniform("uInverseViewProjection"), s.Uniform("uSkyColor"),
                    s.Uniform("uHorizonColor"),          s.Uniform("uGroundColor"),
                    s.Uniform("uSunDirection"),          s.Uniform("uSunColor")};
    const GlProgram& c = *color_;
    colorUniforms_ = {c.Uniform("uViewProjection"), c.Uniform("uShape"),
                      c.Uniform("uAdditive"),       c.Uniform("uEye"),
                      c.Uniform("uFogColor"),       c.Uniform("uFog")};
    shadowLightModel_ = shadow_->Uniform("uLightModel");

    // Sampler units are stored in the program, so setting them once is enough: 0 for the body
    // texture, 1 for the shadow map, 2 for the decal. glUniform1i writes to the program in use,
    // hence the Use before it.
    lit_->Use();
    glUniform1i(litUniforms_.mainTex, 0);
    glUniform1i(litUniforms_.shadowMap, 1);
    glUniform1i(litUniforms_.decal, 2);
    glUseProgram(0);

    glGenVertexArrays(1, &emptyVao_);
    textures_ = std::make_unique<GlTextureCache>();
    shadowMap_ = std::make_unique<GlShadowMap>();
    // A one-texel map from the start, so the shadow sampler always has a depth texture to read.
    shadowMap_->BindForDrawing(1);
    glClear(GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    sceneTarget_ = std::make_unique<GlSceneTarget>();
    stream_ = std::make_unique<GlStreamBuffer>();
}

// The programs, buffers and textures go with their owning members, after this body has run, so the
// context must still be current then.
GlRenderBackend::~GlRenderBackend() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

// The frame number advances even when the window has no area, but such a frame draws nothing and
// skips the sweep.
void GlRenderBackend::Render(const RenderFrame& frame, RenderStats& stats) {
    ++frameNumber_;
    if (frame.width <= 0 || frame.height <= 0) return;
    // One map serves all passes, since the light's matrix belongs to the frame and not to a
    // camera. It comes first because it binds its own framebuffer and viewport, which are replaced
    // below.
    if (frame.shadow.quality >= ShadowQuality::Hard && frame.shadow.mapSize > 0) DrawShadowMap(frame, stats);

    const bool multisampled = frame.quality.msaaSamples > 1;
    if (multisampled)
        sceneTarget_->Bind(frame.width, frame.height, frame.quality.msaaSamples);
    else
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.width, frame.height);
    // glClear obeys the scissor box and the depth and stencil masks, so they are opened up first;
    // otherwise leftovers from earlier drawing could keep parts of the target from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    for (const CameraPass& pass : frame.passes) DrawPass(frame, pass, stats);

    if (multisampled) sceneTarget_->ResolveToWindow();
    // Leave the window's framebuffer bound in a plain state for the overlays drawn after.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The passes leave their own viewports behind, so the full window is set again.
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glUseProgram(0);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);

    // With a check every 300 frames and a limit of 600, a copy goes after 601 to 900 idle frames:
    // last used at frame 299 it is freed at 900 (601 > 600), last used at 300 it stays until 1200.
    if (frameNumber_ % kSweepEvery == 0) {
        meshes_.Sweep(frameNumber_, kUnusedFrames);
        textures_->Sweep(frameNumber_, kUnusedFrames);
    }
}

// Draws the casters' depth as seen from the light. Fetching meshes here also stamps them as used,
// so a mesh that only casts a shadow into view keeps its GPU copy.
void GlRenderBackend::DrawShadowMap(const RenderFrame& frame, RenderStats& stats) {
    shadowMap_->BindForDrawing(frame.shadow.mapSize);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both sides of a triangle write depth, so open or single-sided meshes cast a shadow whichever
    // way they face the light.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on slopes, so that lit surfaces do not
    // shadow themselves through rounding.
    glPolygonOffset(2.0f, 4.0f);
    shadow_->Use();
    GLuint boundVao = 0;
    for (uint32_t i = 0; i < frame.shadow.casterCount; ++i) {
        const MeshDraw& draw = frame.shadowCasters[i];
        const GlMeshCache::Entry& mesh = meshes_.Get(*draw.mesh, frameNumber_);
        SetMat4(shadowLightModel_, frame.shadow.lightViewProjection * draw.model);
        if (mesh.vao != boundVao) glBindVertexArray(boundVao = mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += mesh.indexCount / 3;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
}

// Draws one camera's view into its viewport. Opaque meshes fill the depth buffer first, and
// everything after them is tested against it. Each helper must return with culling on, blending
// off and depth writes on, as set up here.
void GlRenderBackend::DrawPass(const RenderFrame& frame, const CameraPass& pass, RenderStats& stats) {
    const glm::ivec4 vp = pass.viewport;
    glViewport(vp.x, vp.y, vp.z, vp.w);
    // The viewport does not limit glClear, but the scissor box does; without it one camera's clear
    // would wipe the views of the others.
    glScissor(vp.x, vp.y, vp.z, vp.w);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    switch (pass.clear) {
        case CameraClearFlags::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            DrawSky(frame, pass, stats);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        // Keeps the colours already drawn, so this camera's meshes appear on top of an earlier
        // pass.
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The engine's triangles face the side from which they run clockwise.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    lit_->Use();
    const LitUniforms& u = litUniforms_;
    SetMat4(u.viewProjection, pass.viewProjection);
    SetMat4(u.shadowMatrix, frame.shadow.lightViewProjection);
    SetVec3(u.sunDirection, glm::normalize(frame.sunDirection));
    // Without a sun the light is black, so the same shader runs with no sunlight added.
    SetColor3(u.sunColor, frame.hasSun ? frame.sunColor : Color::black());
    SetColor3(u.ambientSky, frame.ambientLight);
    // The ground's colour scales the ambient between half and full: ambient 0.5 with ground 0.4
    // gives 0.5 * (0.5 + 0.2) = 0.35, and a black ground still leaves 0.25.
    const Color& g = frame.groundColor;
    const Color& a = frame.ambientLight;
    // Light from below: the ambient tinted by the ground.
    glUniform3f(u.ambientGround, a.r * (0.5f + 0.5f * g.r), a.g * (0.5f + 0.5f * g.g),
                a.b * (0.5f + 0.5f * g.b));
    SetVec3(u.eye, pass.eye);
    SetColor3(u.fogColor, frame.fogColor);
    glUniform3f(u.fog, pass.fogStart, pass.fogEnd, pass.fog ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_->texture());
    // Back to unit 0, because DrawMeshes binds body textures to whichever unit is active.
    glActiveTexture(GL_TEXTURE0);

    DrawMeshes(frame, pass, frame.opaque, pass.opaque, stats);
    DrawBlobs(frame, pass, stats);
    DrawLines(frame, pass, stats);
    if (pass.transparent.count > 0) {
        // Blobs and lines may have switched to the color program. The lit program's uniforms set
        // above are still in it, so only the switch is needed.
        lit_->Use();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // See-through surfaces are tested against depth but do not write it, so one does not hide
        // another drawn later behind it. They are drawn in the order of the list.
        glDepthMask(GL_FALSE);
        DrawMeshes(frame, pass, frame.transparent, pass.transparent, stats);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    DrawParticles(frame, pass, false, stats);
    DrawParticles(frame, pass, true, stats);
    glDisable(GL_SCISSOR_TEST);
}

// Runs right after the depth clear and writes no depth, so all later geometry lands in front of
// it. It leaves the depth test and culling off; DrawPass turns them on afterwards.
void GlRenderBackend::DrawSky(const RenderFrame& frame, const CameraPass& pass, RenderStats& stats) {
    sky_->Use();
    const SkyUniforms& u = skyUniforms_;
    SetMat4(u.inverseViewProjection, glm::inverse(pass.viewProjection));
    SetColor3(u.skyColor, frame.skyColor);
    SetColor3(u.horizonColor, frame.skyHorizonColor);
    SetColor3(u.groundColor, frame.groundColor);
    SetVec3(u.sunDirection, glm::normalize(frame.sunDirection));
    SetColor3(u.sunColor, frame.hasSun ? frame.sunColor : Color::black());
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // The three vertices have no attribute arrays, but the core profile still demands a bound
    // vertex array.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
    ++stats.triangles;
}

// Draws a range of the list with the lit program, which must already be in use with its per-pass
// uniforms set and unit 0 active. The bound... values remember what was last sent, to skip
// repeated binds; they start at values no draw can have, or at 0 for none, so the first draw sends
// its own.
void GlRenderBackend::DrawMeshes(const RenderFrame& frame, const CameraPass& pass,
                                 const std::vector<MeshDraw>& draws, CameraPass::Range range,
                                 RenderStats& stats) {
    const LitUniforms& u = litUniforms_;
    const float shadowKind = pass.shadowed ? ShadowKind(frame.shadow.quality) : 0.0f;
    // The size of one shadow texel in uv: 1/1024 for a map of 1024. A size of zero gives 0 instead
    // of dividing by it.
    const float texel = frame.shadow.mapSize > 0 ? 1.0f / static_cast<float>(frame.shadow.mapSize) : 0.0f;
    GLuint boundVao = 0, boundTexture = 0;
    float boundShadow = -1.0f;
    // Most materials are not car paint: the paint switches are only sent when they change.
    glm::vec2 boundPaint(-1.0f);
    for (uint32_t i = range.first; i < range.first + range.count; ++i) {
        const MeshDraw& draw = draws[i];
        const GlMeshCache::Entry& mesh = meshes_.Get(*draw.mesh, frameNumber_);
        const MaterialDrawParams p = MaterialDrawParams::Of(draw.material);
        const GLuint texture = textures_->Get(p.mainTexture, frameNumber_);
        SetMat4(u.model, draw.model);
        // The inverse transpose keeps normals perpendicular to surfaces under uneven scale: with x
        // stretched by 2, a normal's x is halved while its y and z stay.
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(draw.model));
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4f(u.color, p.color.x, p.color.y, p.color.z, p.color.w);
        SetColor3(u.emission, p.emission);
        glUniform1f(u.unlit, p.unlit ? 1.0f : 0.0f);
        glUniform4f(u.uvTransform, p.uvTransform.x, p.uvTransform.y, p.uvTransform.z, p.uvTransform.w);
        // x is 1 for pearlescent paint; y is 0 for no decal, 1 for a see-through decal and 2 for
        // any other. The pearlescent and decal uniforms keep an earlier draw's values when a
        // material lacks them, so this pair must be right for every draw.
        glm::vec2 paint(p.pearlescent ? 1.0f : 0.0f, 0.0f);
        if (p.pearlescent)
            glUniform4f(u.pearlescent, p.pearlescentColor.x, p.pearlescentColor.y, p.pearlescentColor.z,
                        p.pearlescentColor.w);
        if (p.decal) {
            // On its own unit before the lookup: a first upload binds the texture it loads, and
            // must not take the body texture's place.
            glActiveTexture(GL_TEXTURE2);
            bool seeThrough = false;
            const GLuint decal = textures_->Get(p.decal, frameNumber_, seeThrough);
            glBindTexture(GL_TEXTURE_2D, decal);
            glActiveTexture(GL_TEXTURE0);
            paint.y = seeThrough ? 1.0f : 2.0f;
            glUniform4f(u.decalUvTransform, p.decalUvTransform.x, p.decalUvTransform.y, p.decalUvTransform.z,
                        p.decalUvTransform.w);
            glUniform4f(u.decalColor, p.decalColor.r, p.decalColor.g, p.decalColor.b, p.decalColor.a);
        }
        if (paint != boundPaint) {
            glUniform2f(u.paint, paint.x, paint.y);
            boundPaint = paint;
        }
        // A mesh that takes no shadows sends kind 0, even in a shadowed pass.
        const float shadow = draw.receiveShadows ? shadowKind : 0.0f;
        if (shadow != boundShadow) {
            glUniform3f(u.shadow, shadow, frame.shadow.strength, texel);
            boundShadow = shadow;
        }
        if (mesh.vao != boundVao) glBindVertexArray(boundVao = mesh.vao);
        if (texture != boundTexture) glBindTexture(GL_TEXTURE_2D, boundTexture = texture);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += mesh.indexCount / 3;
    }
    glBindVertexArray(0);
}

// Prepares the color program for stream_ quads. The callers pass shape 0 for lines, 1 for
// particles and 2 for blobs; blending and depth state stay with them.
void GlRenderBackend::UseColorProgram(const RenderFrame& frame, const CameraPass& pass, float shape,
                                      bool additive) {
    color_->Use();
    const ColorUniforms& u = colorUniforms_;
    SetMat4(u.viewProjection, pass.viewProjection);
    glUniform1f(u.shape, shape);
    glUniform1f(u.additive, additive ? 1.0f : 0.0f);
    SetVec3(u.eye, pass.eye);
    SetColor3(u.fogColor, frame.fogColor);
    glUniform3f(u.fog, pass.fogStart, pass.fogEnd, pass.fog ? 1.0f : 0.0f);
}

// Lays one flat black quad per blob in the xz plane, with the blob's strength as alpha, and blends
// them over the opaque meshes.
void GlRenderBackend::DrawBlobs(const RenderFrame& frame, const CameraPass& pass, RenderStats& stats) {
    if (pass.blobs.count == 0) return;
    stream_->Clear();
    for (uint32_t i = pass.blobs.first; i < pass.blobs.first + pass.blobs.count; ++i) {
        const BlobShadow& blob = frame.blobs[i];
        const glm::vec4 shade(0.0f, 0.0f, 0.0f, blob.strength);
        const glm::vec3 c = blob.center;
        const glm::vec2 h = blob.halfSize;
        stream_->AddQuad(
            {c + glm::vec3(-h.x, 0, -h.y), shade, {0, 0}}, {c + glm::vec3(h.x, 0, -h.y), shade, {1, 0}},
            {c + glm::vec3(h.x, 0, h.y), shade, {1, 1}}, {c + glm::vec3(-h.x, 0, h.y), shade, {0, 1}});
    }
    UseColorProgram(frame, pass, 2.0f, false);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative offsets pull the quads towards the camera, so they win the depth test against the
    // ground they lie on.
    glPolygonOffset(-1.0f, -2.0f);
    // Each pixel is darkened by one blob only, so overlapping blobs do not pile up.
    glEnable(GL_STENCIL_TEST);
    // Only pixels whose stencil is still 0 pass, and drawing raises them to 1, so a second blob
    // fails there. This needs the stencil cleared before the pass draws.
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    if (stream_->Draw()) ++stats.drawCalls;
    stats.triangles += static_cast<int>(pass.blobs.count) * 2;
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// Builds a camera-facing band for each line, one quad per segment, and draws all lines in one
// call. points_ is a reused scratch list, refilled for each line.
void GlRenderBackend::DrawLines(const RenderFrame& frame, const CameraPass& pass, RenderStats& stats) {
    if (pass.lines.count == 0) return;
    stream_->Clear();
    for (uint32_t i = pass.lines.first; i < pass.lines.first + pass.lines.count; ++i) {
        const LineRenderer& line = *frame.lines[i];
        line.WorldPositions(points_);
        // Repeating the first point closes the loop with one more segment: 4 points become 5,
        // giving 4 quads. Two points would only fold back on themselves.
        if (line.loop && points_.size() > 2) points_.push_back(points_.front());
        const size_t n = points_.size();
        // Also keeps n - 1 from being zero in the divisions below.
        if (n < 2) continue;
        // The band's edge at each point: across the line and across the view.
        const auto edge = [&](size_t k) {
            // Inside the line the tangent runs from the previous point to the next, so both
            // segments at a joint share one edge; at the ends the index is clamped to the nearest
            // segment.
            const glm::vec3 tangent = points_[std::min(k + 1, n - 1)] - points_[k > 0 ? k - 1 : 0];
            glm::vec3 side = glm::cross(tangent, pass.eye - points_[k]);
            const float length = glm::length(side);
            // The cross product vanishes when points coincide or the line runs straight at the
            // eye; a fixed up vector then avoids dividing by zero.
            side = length > 1e-6f ? side / length : glm::vec3(0, 1, 0);
            const float t = static_cast<float>(k) / static_cast<float>(n - 1);
            // Half the width to each side, blended by point index and not by distance: widths 0.2
            // to 0.4 over 3 points give 0.3 at the middle, so 0.15 each way.
            return side * (0.5f * (line.startWidth + (line.endWidth - line.startWidth) * t));
        };
        const auto colour = [&](size_t k) {
            const float t = static_cast<float>(k) / static_cast<float>(n - 1);
            const Color& s = line.startColor;
            const Color& e = line.endColor;
            return glm::vec4(s.r + (e.r - s.r) * t, s.g + (e.g - s.g) * t, s.b + (e.b - s.b) * t,
                             s.a + (e.a - s.a) * t);
        };
        // Each segment's far edge becomes the next one's near edge, so neighbouring quads meet
        // without a gap and each edge is computed once.
        glm::vec3 sideA = edge(0);
        glm::vec4 colorA = colour(0);
        for (size_t k = 0; k + 1 < n; ++k) {
            const glm::vec3 sideB = edge(k + 1);
            const glm::vec4 colorB = colour(k + 1);
            const float ta = static_cast<float>(k) / static_cast<float>(n - 1);
            const float tb = static_cast<float>(k + 1) / static_cast<float>(n - 1);
            stream_->AddQuad({points_[k] - sideA, colorA, {ta, 0}}, {points_[k] + sideA, colorA, {ta, 1}},
                             {points_[k + 1] + sideB, colorB, {tb, 1}},
                             {points_[k + 1] - sideB, colorB, {tb, 0}});
            stats.triangles += 2;
            sideA = sideB;
            colorA = colorB;
        }
    }
    UseColorProgram(frame, pass, 0.0f, false);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    if (stream_->Draw()) ++stats.drawCalls;
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// Called twice per pass, first for blended and then for additive systems, because the two need
// different blend functions. Each call walks the whole range and skips the other kind.
void GlRenderBackend::DrawParticles(const RenderFrame& frame, const CameraPass& pass, bool additive,
                                    RenderStats& stats) {
    if (pass.particles.count == 0) return;
    stream_->Clear();
    // The camera's right and up in world space: the rows of the view's rotation.
    const glm::vec3 right(pass.view[0][0], pass.view[1][0], pass.view[2][0]);
    const glm::vec3 up(pass.view[0][1], pass.view[1][1], pass.view[2][1]);
    for (uint32_t i = pass.particles.first; i < pass.particles.first + pass.particles.count; ++i) {
        const ParticleSystem& system = *frame.particles[i];
        if (system.additive != additive) continue;
        const bool local = system.simulationSpace == ParticleSystemSimulationSpace::Local;
        // Local particles follow their system's transform, but only the centre is transformed: the
        // size is applied along the camera axes afterwards, so the transform's scale does not
        // change it.
        const glm::mat4 world = local ? system.transform().localToWorldMatrix() : glm::mat4(1.0f);
        for (const Particle& particle : system.particles()) {
            const glm::vec3 center =
                local ? glm::vec3(world * glm::vec4(particle.position, 1.0f)) : particle.position;
            const float half = system.SizeOf(particle) * 0.5f;
            const Color c = system.ColorOf(particle);
            const glm::vec4 colour(c.r, c.g, c.b, c.a);
            const glm::vec3 r = right * half, u = up * half;
            stream_->AddQuad({center - r - u, colour, {0, 0}}, {center + r - u, colour, {1, 0}},
                             {center + r + u, colour, {1, 1}}, {center - r + u, colour, {0, 1}});
            stats.triangles += 2;
        }
    }
    // Leaves early when no system of this kind has particles, before any state is touched.
    if (stream_->empty()) return;
    UseColorProgram(frame, pass, 1.0f, additive);
    glEnable(GL_BLEND);
    // Additive light is added on top: colour 0.8 at alpha 0.5 over 0.3 gives 0.7, in whatever
    // order particles come. Normal blending gives 0.4 + 0.15 = 0.55, and there the order matters.
    if (additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    if (stream_->Draw()) ++stats.drawCalls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

}  // namespace cd
