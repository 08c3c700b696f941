/*
 * Turns the scene into one RenderFrame and hands it to a backend. Build picks the sun and gathers
 * the mesh items once, then culls those items for each camera, appending to lists that all passes
 * share; a pass keeps its slices as a first index and a count. Blob shadows are gathered inside
 * the shadow camera's pass, whereas the shadow map comes after all passes because it marks them as
 * shadowed. The frame and the working lists are members that get reused, so a returned frame holds
 * only until the next Build.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/device/Device.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/FloatToInt.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

// Blob shadows are for things that stand on the ground (cars, people, props), not for the ground,
// roads or buildings themselves.
constexpr float kBlobLargestHalfSize = 8.0f;
// Hierarchies flatter than this get no blob.
constexpr float kBlobLeastHeight = 0.05f;

Color Scaled(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

glm::vec3 Extent(const Renderer::WorldBox& box) {
    return glm::abs(box.halfX) + glm::abs(box.halfY) + glm::abs(box.halfZ);
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// Measures every drawable mesh once, so that the passes, blobs and shadow map can all test the
// same boxes. Items hold raw pointers into the scene, which is why the list is rebuilt for each
// frame.
void SceneRenderer::CollectItems() {
    items_.clear();
    for (const MeshRenderer* renderer : MeshRenderer::enabledRenderers()) {
        const Mesh* mesh = renderer->mesh();
        if (!mesh || mesh->triangles.empty()) continue;
        const Transform& transform = renderer->transform();
        Item item;
        item.renderer = renderer;
        item.mesh = mesh;
        item.material = renderer->sharedMaterial.get();
        // The top of the hierarchy, by which AddBlobs groups the parts of one object.
        item.root = &renderer->transform().root();
        item.model = transform.localToWorldMatrix();
        const glm::vec3 half = mesh->boundsSize() * 0.5f;
        item.box = {glm::vec3(item.model * glm::vec4(mesh->boundsCenter(), 1.0f)),
                    glm::vec3(item.model[0]) * half.x, glm::vec3(item.model[1]) * half.y,
                    glm::vec3(item.model[2]) * half.z};
        // Radius of a sphere round the box for the quick distance tests: perpendicular half edges
        // of 1, 2 and 2 give √(1 + 4 + 4) = 3.
        item.radius =
            std::sqrt(glm::dot(item.box.halfX, item.box.halfX) + glm::dot(item.box.halfY, item.box.halfY) +
                      glm::dot(item.box.halfZ, item.box.halfZ));
        item.layer = renderer->gameObject().layer();
        item.castShadows = renderer->castShadows;
        item.receiveShadows = renderer->receiveShadows;
        items_.push_back(item);
    }
}

// Both branches set every sun field, so no value from the previous frame is left over.
void SceneRenderer::ChooseSun() {
    if (Light* sun = Light::sun().get()) {
        frame_.hasSun = true;
        // Light travels along the transform's forward axis; the frame wants the way back to the
        // sun.
        frame_.sunDirection = -sun->transform().forward();
        frame_.sunColor = Scaled(sun->color, sun->intensity);
        sunCastsShadows_ = sun->shadows != LightShadows::None;
        sunSoft_ = sun->shadows == LightShadows::Soft;
        sunShadowStrength_ = std::clamp(sun->shadowStrength, 0.0f, 1.0f);
        return;
    }
    // A scene without a light still gets a sun: a clear afternoon, high in the south-west.
    frame_.hasSun = true;
    frame_.sunDirection = -(Transform::Euler({50.0f, -30.0f, 0.0f}) * glm::vec3(0, 0, 1));
    frame_.sunColor = {1.0f, 0.96f, 0.88f, 1.0f};
    sunCastsShadows_ = true;
    sunSoft_ = true;
    sunShadowStrength_ = 0.8f;
}

// Depends on cameras_ being sorted already, as "first" means lowest in depth. Null when there is
// no perspective camera, and then the frame gets neither blobs nor a shadow map.
const Camera* SceneRenderer::ShadowCamera() const {
    // The main view: the first perspective camera covering the whole screen, else the first perspective one.
    const Camera* fallback = nullptr;
    for (const Camera* camera : cameras_) {
        if (camera->orthographic) continue;
        if (camera->rect.z >= 0.99f && camera->rect.w >= 0.99f) return camera;
        if (!fallback) fallback = camera;
    }
    return fallback;
}

const RenderFrame& SceneRenderer::Build(int width, int height) {
    frame_.Clear();
    frame_.width = width;
    frame_.height = height;
    frame_.quality = QualitySettings::ForLevel(World::Current().Service<Device>().GetQualityLevel());
    frame_.skyColor = RenderSettings::skyColor;
    frame_.skyHorizonColor = RenderSettings::skyHorizonColor;
    frame_.groundColor = RenderSettings::groundColor;
    frame_.ambientLight = Scaled(RenderSettings::ambientLight, RenderSettings::ambientIntensity);
    frame_.fogColor = RenderSettings::fogColor;
    ChooseSun();
    CollectItems();
    // Has to run before ShadowCamera, which searches this list.
    Camera::InDepthOrder(cameras_);
    const Camera* shadowCamera = ShadowCamera();
    for (Camera* camera : cameras_) AddPass(*camera, camera == shadowCamera);
    // Relies on the order of the ShadowQuality values: a kind placed after Hard also gets a shadow
    // map.
    if (shadowCamera && sunCastsShadows_ && frame_.quality.shadows >= ShadowQuality::Hard)
        AddShadowMap(*shadowCamera);
    return frame_;
}

void SceneRenderer::AddPass(Camera& camera, bool shadowCamera) {
    const glm::vec4 r = glm::clamp(camera.rect, glm::vec4(0.0f), glm::vec4(1.0f));
    // Halves away from zero, as lround; a NaN rect gives an empty pass.
    const auto pixels = [](float part, int size) {
        return FloatToInt::Truncate(std::round(part * static_cast<float>(size)));
    };
    const int x = pixels(r.x, frame_.width);
    const int y = pixels(r.y, frame_.height);
    // Trimmed to what is left of the screen. On a width of 1281, a rect starting at 0.5 and 0.5
    // wide rounds both 640.5s up to 641, so w is cut to 640.
    const int w = std::min(pixels(r.z, frame_.width), frame_.width - x);
    const int h = std::min(pixels(r.w, frame_.height), frame_.height - y);
    // Leaves before anything is appended, so a camera without area adds no pass; it also keeps h
    // from being zero in the division below.
    if (w <= 0 || h <= 0) return;
    // Set ahead of the projection and the frustum, so that both are taken with this viewport's
    // shape.
    camera.aspect = static_cast<float>(w) / static_cast<float>(h);

    CameraPass pass;
    pass.camera = &camera;
    pass.viewport = {x, y, w, h};
    pass.clear = camera.clearFlags;
    pass.background = camera.backgroundColor;
    // An orthographic camera (a map looking down) keeps its whole depth and no fog: its distance
    // is height above the ground, not how far away things are.
    const float drawScale = camera.orthographic ? 1.0f : frame_.quality.drawDistanceScale;
    // A far clip of 1000 at a scale of 0.6 becomes 600. The lower limit keeps the far plane beyond
    // the near one, without which the projection would break down.
    pass.farPlane = std::max(camera.farClipPlane * drawScale, camera.nearClipPlane + 0.01f);
    pass.view = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix(pass.farPlane);
    pass.viewProjection = pass.projection * pass.view;
    pass.eye = camera.transform().position();
    pass.fog = RenderSettings::fog && !camera.orthographic;
    pass.fogEnd = pass.farPlane;
    // Clamped here too, because RenderSettings can be set without going through RenderEnvironment.
    // A far plane of 600 and a start of 0.5 begin the fog at 300.
    pass.fogStart = pass.farPlane * std::clamp(RenderSettings::fogStart, 0.0f, 1.0f);
    const glm::vec3 forward = camera.transform().forward();
    const Camera::Frustum frustum = camera.ViewFrustum();

    // Indices rather than pointers, since the lists may reallocate as they grow.
    pass.opaque.first = static_cast<uint32_t>(frame_.opaque.size());
    pass.transparent.first = static_cast<uint32_t>(frame_.transparent.size());
    for (const Item& item : items_) {
        // Distance along the view direction, not straight from the eye; it also serves as the
        // sorting key for see-through surfaces.
        const float depth = glm::dot(item.box.center - pass.eye, forward);
        // Applies the shortened draw distance, which ViewFrustum is not given. With a far plane of
        // 600, an item at depth 610 is dropped if its radius is 5 but goes on to the next test if
        // it is 15.
        if (depth - item.radius > pass.farPlane) continue;
        if (!camera.Draws(frustum, item.layer, item.box.center, item.box.halfX, item.box.halfY,
                          item.box.halfZ))
            continue;
        MeshDraw draw{item.mesh, item.material, item.model, depth, item.receiveShadows};
        // A mesh without a material counts as opaque.
        if (item.material && item.material->transparent())
            frame_.transparent.push_back(draw);
        else
            frame_.opaque.push_back(draw);
    }
    pass.opaque.count = static_cast<uint32_t>(frame_.opaque.size()) - pass.opaque.first;
    // The sort below starts at this pass's first entry, so the slices of earlier passes keep their
    // order.
    pass.transparent.count = static_cast<uint32_t>(frame_.transparent.size()) - pass.transparent.first;
    // See-through surfaces from the farthest to the nearest.
    std::sort(frame_.transparent.begin() + pass.transparent.first, frame_.transparent.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.viewDepth > b.viewDepth; });

    pass.lines.first = static_cast<uint32_t>(frame_.lines.size());
    for (const LineRenderer* line : LineRenderer::enabledLines()) {
        // Fewer than two points make no segment to draw.
        if (line->positions.size() < 2) continue;
        const Renderer::WorldBox box = line->worldBox();
        if (camera.Draws(frustum, line->gameObject().layer(), box.center, box.halfX, box.halfY, box.halfZ))
            frame_.lines.push_back(line);
    }
    pass.lines.count = static_cast<uint32_t>(frame_.lines.size()) - pass.lines.first;

    pass.particles.first = static_cast<uint32_t>(frame_.particles.size());
    for (const ParticleSystem* system : ParticleSystem::enabledSystems()) {
        if (system->particleCount() == 0) continue;
        // Where the particles can have got to: the emitter and a sphere of their reach round it.
        const float reach =
            std::abs(system->startSpeed) * system->startLifetime +
            system->startSize * std::max(1.0f, system->endSizeMultiplier) +
            0.5f * 9.81f * std::abs(system->gravityModifier) * system->startLifetime * system->startLifetime;
        // A speed of 2, a lifetime of 3, a size of 0.5 that does not grow and a gravity modifier
        // of 0.1 reach 6 + 0.5 + 4.4, about 10.9 to each side.
        const glm::vec3 half(reach);
        if (camera.Draws(frustum, system->gameObject().layer(), system->transform().position(),
                         {half.x, 0, 0}, {0, half.y, 0}, {0, 0, half.z}))
            frame_.particles.push_back(system);
    }
    pass.particles.count = static_cast<uint32_t>(frame_.particles.size()) - pass.particles.first;

    pass.blobs.first = static_cast<uint32_t>(frame_.blobs.size());
    // Other cameras' passes get an empty blob range.
    if (shadowCamera && sunCastsShadows_ && frame_.quality.shadows == ShadowQuality::Blob)
        AddBlobs(pass, frustum);
    pass.blobs.count = static_cast<uint32_t>(frame_.blobs.size()) - pass.blobs.first;
    frame_.passes.push_back(pass);
}

// Collects the casting parts, sorts them so that those with the same root lie side by side, then
// merges each run into one box and one blob.
void SceneRenderer::AddBlobs(CameraPass& pass, const Camera::Frustum& frustum) {
    // One blob per object hierarchy (a car's body and wheels share one), over the footprint of
    // its parts in view within the shadow distance.
    blobSources_.clear();
    const float reach = frame_.quality.shadowDistance;
    for (const Item& item : items_) {
        if (!item.castShadows) continue;
        // Taking off the radius keeps a large object whose centre is out of reach but whose near
        // side may not be.
        if (glm::length(item.box.center - pass.eye) - item.radius > reach) continue;
        if (!pass.camera->Draws(frustum, item.layer, item.box.center, item.box.halfX, item.box.halfY,
                                item.box.halfZ))
            continue;
        const glm::vec3 extent = Extent(item.box);
        blobSources_.push_back({item.root, item.box.center - extent, item.box.center + extent});
    }
    // The order of the addresses means nothing in itself; sorting only brings equal roots
    // together.
    std::sort(blobSources_.begin(), blobSources_.end(),
              [](const BlobSource& a, const BlobSource& b) { return a.root < b.root; });
    for (size_t i = 0; i < blobSources_.size();) {
        glm::vec3 low = blobSources_[i].low, high = blobSources_[i].high;
        size_t j = i + 1;
        for (; j < blobSources_.size() && blobSources_[j].root == blobSources_[i].root; ++j) {
            low = glm::min(low, blobSources_[j].low);
            high = glm::max(high, blobSources_[j].high);
        }
        // Moves on to the next root before the size test, as the `continue` there would otherwise
        // repeat this run for ever.
        i = j;
        const glm::vec3 half = (high - low) * 0.5f;
        // Judges the merged box, so small things spread more than 16 m apart along X or Z under
        // one root count as one large thing and get no blob.
        if (std::max(half.x, half.z) > kBlobLargestHalfSize || high.y - low.y < kBlobLeastHeight) continue;
        BlobShadow blob;
        // Raised slightly above the lowest point, so that the blob does not lie in the same plane
        // as flat ground there.
        blob.center = {(low.x + high.x) * 0.5f, low.y + 0.02f, (low.z + high.z) * 0.5f};
        // A little wider than the object: half sizes of 1 and 2 become 1.25 and 2.4.
        blob.halfSize = glm::vec2(half.x, half.z) * 1.15f + 0.1f;
        blob.strength = 0.6f * sunShadowStrength_;
        frame_.blobs.push_back(blob);
    }
}

// Fits an orthographic view from the sun round the near part of the camera's view, then lists the
// casters that touch it. An early return leaves the shadow pass as Clear set it and marks no pass
// as shadowed.
void SceneRenderer::AddShadowMap(const Camera& camera) {
    const QualityPreset& quality = frame_.quality;
    // No map is spent on ground beyond the camera's draw distance.
    const float distance = std::min(quality.shadowDistance, camera.farClipPlane * quality.drawDistanceScale);
    if (distance <= 0.0f || quality.shadowMapSize <= 0) return;
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 forward = camera.transform().forward();
    // A sphere round the near part of the view: everything shadowed in it, and what casts into it.
    const float radius = distance * 0.6f;
    // For a distance of 50 the radius is 30 and the centre lies 20 ahead, so along the view the
    // sphere runs from 10 behind the eye to 50 in front.
    glm::vec3 center = eye + forward * (distance * 0.4f);
    const glm::vec3 toSun = glm::normalize(frame_.sunDirection);
    // lookAt needs an up vector that is not parallel to the view, so Z stands in for Y when the
    // sun is almost straight overhead or underfoot.
    const glm::vec3 up = std::abs(toSun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const float lift = radius + 200.0f;  // room above for tall casters
    // Snapped to whole shadow texels across the light's view, so the shadows do not crawl as the camera
    // moves.
    glm::mat4 view = glm::lookAt(glm::vec3(0.0f), -toSun, up);
    // This first view sits at the world's origin, not at the camera, so the texel grid stays put
    // in the world while the sun's direction holds.
    glm::vec3 lightSpace = glm::vec3(view * glm::vec4(center, 1.0f));
    // A radius of 30 over 1024 texels makes each about 0.059 wide.
    const float texel = 2.0f * radius / static_cast<float>(quality.shadowMapSize);
    lightSpace.x = std::floor(lightSpace.x / texel) * texel;
    lightSpace.y = std::floor(lightSpace.y / texel) * texel;
    center = glm::vec3(glm::inverse(view) * glm::vec4(lightSpace, 1.0f));
    view = glm::lookAt(center + toSun * lift, center, up);
    // The centre lies at depth `lift`, so the far plane is two radii beyond it: for a radius of
    // 30, the centre is at 230 and the far plane at 290.
    const glm::mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.1f, lift + radius * 2.0f);

    ShadowPass& shadow = frame_.shadow;
    // Soft needs both the preset and the light to ask for it; otherwise the shadows are hard.
    shadow.quality =
        (quality.shadows == ShadowQuality::Soft && sunSoft_) ? ShadowQuality::Soft : ShadowQuality::Hard;
    shadow.lightViewProjection = projection * view;
    shadow.mapSize = quality.shadowMapSize;
    shadow.strength = sunShadowStrength_;
    // Goes through all items instead of a pass's draws, so that something outside the view can
    // still cast a shadow into it.
    for (const Item& item : items_) {
        if (!item.castShadows) continue;
        if (glm::length(item.box.center - center) > radius + item.radius) continue;
        frame_.shadowCasters.push_back({item.mesh, item.material, item.model, 0.0f, false});
    }
    shadow.casterCount = static_cast<uint32_t>(frame_.shadowCasters.size());
    // One map serves every camera, including those it was not fitted to.
    for (CameraPass& pass : frame_.passes) pass.shadowed = true;
}

void SceneRenderer::Render(RenderBackend& backend, int width, int height) {
    const auto start = std::chrono::steady_clock::now();
    Build(width, height);
    // Cleared before drawing because the backend adds to the counters; without this they would
    // grow from frame to frame.
    stats_ = RenderStats{};
    stats_.buildMilliseconds = MillisecondsSince(start);
    stats_.passes = static_cast<int>(frame_.passes.size());
    const auto submit = std::chrono::steady_clock::now();
    backend.Render(frame_, stats_);
    stats_.submitMilliseconds = MillisecondsSince(submit);
}

}  // namespace cd
