/*
 * Projects world positions onto the map once a frame. LateUpdate runs Follow first, because it
 * sets the centre and the two map axes that the camera, the icons and the route line are then
 * placed by; moving it later would draw them a frame behind the target. The route's corners stay
 * in world space and are projected again every frame, while the path query itself runs on a
 * countdown. The icon lists are pruned before anything is placed, since placing an icon
 * dereferences its source unchecked.
 */
#include "platform/kits/hud/MiniMap.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/vehicles/Heading.h"
#include "platform/nav/NavMesh.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(MiniMap) {
    type.Field("target", &MiniMap::target)
        .Field("mapCamera", &MiniMap::mapCamera)
        .Field("mapCameraHeight", &MiniMap::mapCameraHeight)
        .Field("zoom", &MiniMap::zoom)
        .Field("minZoom", &MiniMap::minZoom)
        .Field("maxZoom", &MiniMap::maxZoom)
        .Field("rotateWithTarget", &MiniMap::rotateWithTarget)
        .Field("mapSize", &MiniMap::mapSize)
        .Field("icons", &MiniMap::icons)
        .Field("edgeIcons", &MiniMap::edgeIcons)
        .Field("routeStart", &MiniMap::routeStart)
        .Field("routeDestination", &MiniMap::routeDestination)
        .Field("showRoute", &MiniMap::showRoute)
        .Field("routeArea", &MiniMap::routeArea)
        .Op("SetZoom", &MiniMap::SetZoom)
        .Op("AddIcon", &MiniMap::AddIcon)
        .Op("AddEdgeIcon", &MiniMap::AddEdgeIcon)
        .Op("RemoveIcon", &MiniMap::RemoveIcon)
        .Op("heading", &MiniMap::heading)
        .Op("routeVisible", &MiniMap::routeVisible);
}

namespace {

constexpr float kDegrees = 57.29577951f;

// fmod keeps the sign of its input, so a negative remainder needs one more turn: -90 becomes 270,
// and 450 becomes 90.
float WrapDegrees(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

}  // namespace

void MiniMap::Start() {
    // The area name is read only here, so a later change to routeArea leaves the mask as it is.
    const int area = NavMesh::GetAreaFromName(routeArea);
    if (area < 0) {
        Log::Error("MiniMap on '" + gameObject().Path() + "': unknown nav mesh area '" + routeArea +
                   "'; the route keeps to \"Walkable\"");
        areaMask_ = 1 << NavMesh::kWalkable;
    } else {
        // The path query takes a bit mask, not an index: area 3 gives 8, and the route is limited
        // to that one area.
        areaMask_ = 1 << area;
    }
}

// A map that comes back shows a fresh route at once.
void MiniMap::OnEnable() {
    // The next LateUpdate counts this down to -1 and searches. After a search the counter is 3, so
    // the two following frames only move the line and the third searches again.
    routeCountdown_ = 0;
}

void MiniMap::SetZoom(float value) {
    // NaN would slip through the clamp below, as each of its comparisons is false, and then spoil
    // every map position.
    if (!std::isfinite(value)) {
        Log::Warning("MiniMap: zoom must be a number; it stays " + std::to_string(zoom));
        return;
    }
    // std::clamp is undefined when the low bound exceeds the high one. With minZoom 5 and maxZoom
    // 2 both bounds become 5, so minZoom wins.
    zoom = std::clamp(value, minZoom, std::max(minZoom, maxZoom));
}

void MiniMap::AddIcon(Ref<GameObject> object) {
    Add(object, icons);
}
void MiniMap::AddEdgeIcon(Ref<GameObject> object) {
    Add(object, edgeIcons);
}

void MiniMap::Add(Ref<GameObject> object, std::vector<Ref<Transform>>& list) {
    if (!object) {
        Log::Warning("MiniMap: no object to add an icon for");
        return;
    }
    // Both lists are cleared of the object, so AddEdgeIcon on something already in `icons` moves
    // it over, and adding it again puts it last in its list.
    RemoveIcon(object);  // one icon an object, of the kind asked for last
    list.emplace_back(object->transform());
}

void MiniMap::RemoveIcon(Ref<GameObject> object) {
    if (!object) return;
    const Transform* source = &object->transform();
    const auto same = [source](const Ref<Transform>& icon) { return icon == source; };
    std::erase_if(icons, same);
    std::erase_if(edgeIcons, same);
}

// Height is ignored: the x-z offset from the centre is measured along the map's axes, then scaled
// to pixels. With the target facing east, up_ is (1, 0) and right_ is (0, -1), so a point 10 m to
// the east at zoom 2 lands at (0, 20), straight up the map. The result is valid only for the
// centre and axes of the last Follow.
glm::vec2 MiniMap::WorldToMap(const glm::vec3& world) const {
    const glm::vec2 offset(world.x - center_.x, world.z - center_.z);
    return glm::vec2(glm::dot(offset, right_), glm::dot(offset, up_)) * zoom;
}

// Positions count from the centre, hence the half sizes; a point exactly on the border is still on
// the map.
bool MiniMap::IsOnMap(const glm::vec2& mapPosition) const {
    return std::abs(mapPosition.x) <= mapSize.x * 0.5f && std::abs(mapPosition.y) <= mapSize.y * 0.5f;
}

void MiniMap::LateUpdate() {
    Follow();
    PlaceCamera();
    PlaceIcons();
    if (--routeCountdown_ <= 0) {
        SearchRoute();
        routeCountdown_ = kRouteEveryFrames;
    }
    // Within the capacity the route already has: no allocation while it keeps its length.
    routeLine_.resize(showRoute ? route_.corners.size() : 0);
    // Projected every frame, also when no search ran, so the line stays fixed to the ground while
    // the map moves and turns.
    for (size_t i = 0; i < routeLine_.size(); ++i) routeLine_[i] = WorldToMap(route_.corners[i]);
}

void MiniMap::PlaceCamera() {
    Camera* camera = mapCamera.get();
    if (!camera) return;
    camera->orthographic = true;
    // Half the map's height in metres: `zoom` pixels a metre over half of mapSize.y pixels.
    camera->orthographicSize = 0.5f * mapSize.y / std::max(zoom, 1e-3f);
    // The far plane is only ever raised. Twice the height reaches as far below the centre as the
    // camera stands above it, so with 150 m the ground down to 150 m under the target is drawn.
    camera->farClipPlane = std::max(camera->farClipPlane, mapCameraHeight * 2.0f);
    Transform& at = camera->transform();
    at.SetPosition(center_ + glm::vec3(0.0f, mapCameraHeight, 0.0f));
    // Looking straight down with the map's up (north, or the target's heading) at the top.
    at.SetEulerAngles({90.0f, rotateWithTarget ? heading_ : 0.0f, 0.0f});
}

void MiniMap::Follow() {
    if (const Transform* followed = target.get()) {
        center_ = followed->position();
        const glm::vec3 forward = followed->forward();
        // Looking straight up or down has no heading; keep the last one.
        if (forward.x * forward.x + forward.z * forward.z > 1e-6f)
            heading_ = WrapDegrees(Heading::Of(forward) * kDegrees);
    }
    // The axes are set even without a target, so switching rotateWithTarget takes effect with the
    // last known heading. Heading 0 gives up (0, 1) and right (1, 0), the same as the fixed map.
    if (rotateWithTarget) {
        const float h = heading_ / kDegrees;
        up_ = {std::sin(h), std::cos(h)};
        right_ = {std::cos(h), -std::sin(h)};
    } else {
        up_ = {0.0f, 1.0f};
        right_ = {1.0f, 0.0f};
    }
}

void MiniMap::PlaceIcons() {
    const auto gone = [](const Ref<Transform>& source) { return !source; };
    std::erase_if(icons, gone);
    std::erase_if(edgeIcons, gone);
    // Within the capacity it already has: no allocation while the lists keep their length.
    mapIcons_.resize(icons.size() + edgeIcons.size());
    for (size_t i = 0; i < mapIcons_.size(); ++i) {
        // Plain icons fill the front and edge icons follow: with 3 icons and 2 edge icons, index 3
        // reads edgeIcons[0].
        const bool edge = i >= icons.size();
        Place(mapIcons_[i], edge ? edgeIcons[i - icons.size()] : icons[i], edge);
    }
}

// The source must be alive; PlaceIcons has just dropped the ones that are gone. Every field is
// written anew, as the slot may have held another object's icon last frame.
void MiniMap::Place(MiniMapIcon& icon, const Ref<Transform>& source, bool clampToEdge) const {
    icon.source = source;
    icon.clampToEdge = clampToEdge;
    icon.clamped = false;
    icon.visible = source->gameObject().activeInHierarchy();
    glm::vec2 position = WorldToMap(source->position());
    const glm::vec2 half = mapSize * 0.5f;
    if (!IsOnMap(position)) {
        // The smaller of the two ratios brings the icon to the border it meets first. On a 300 by
        // 300 map (300, 100) gives 0.5 and 1.5, so it lands at (150, 50). The small floor keeps
        // the division finite when one offset is 0, and a map without size hides the icon instead.
        if (clampToEdge && half.x > 0.0f && half.y > 0.0f) {
            // Pulled in along the line from the centre, so it points the way to go.
            const float scale = std::min(half.x / std::max(std::abs(position.x), 1e-6f),
                                         half.y / std::max(std::abs(position.y), 1e-6f));
            position *= scale;
            icon.clamped = true;
        } else {
            icon.visible = false;
        }
    }
    icon.mapPosition = position;
    // The map's own turn is taken off, so a source heading 30 on a map turned by 90 is drawn at
    // 300.
    icon.rotation = WrapDegrees(Heading::Of(source->forward()) * kDegrees - mapRotation());
}

// The conditions stop at the first that holds, so no query is paid for while the route is hidden
// or lacks an end. A failed query clears the corners too, so an old route does not linger. The
// frame is recorded in either case.
void MiniMap::SearchRoute() {
    routeSearchFrame_ = Time::frameCount();
    const Transform* start = routeStart ? routeStart.get() : target.get();
    const Transform* destination = routeDestination.get();
    if (!showRoute || !start || !destination ||
        !NavMesh::CalculatePath(start->position(), destination->position(), areaMask_, route_))
        route_.ClearCorners();
}

}  // namespace cd
