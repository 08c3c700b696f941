/*
 * Projects each target through the player's camera into reference pixels and carries the result
 * over to UI copies. Refresh first drops dead targets and sizes markers_ to match, then Place
 * works out each marker's position, arrow and distance text, and Show brings the copies in shown_
 * to the same count and updates them. The three lists are tied together by index alone, so their
 * order has to stay in step.
 */
#include "platform/kits/hud/NavMarkers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/runtime/Camera.h"
#include "platform/runtime/FloatToInt.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Instantiate.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cd {

CD_REFLECT(NavMarkers) {
    type.Field("player", &NavMarkers::player)
        .Field("playerCamera", &NavMarkers::playerCamera)
        .Field("canvas", &NavMarkers::canvas)
        .Field("targets", &NavMarkers::targets)
        .Field("referenceResolution", &NavMarkers::referenceResolution)
        .Field("edgeMargin", &NavMarkers::edgeMargin)
        .Field("markerTemplate", &NavMarkers::markerTemplate)
        .Op("AddTarget", &NavMarkers::AddTarget)
        .Op("RemoveTarget", &NavMarkers::RemoveTarget)
        .Op("Refresh", &NavMarkers::Refresh);
}

void NavMarkers::AddTarget(Ref<GameObject> object) {
    if (!object) {
        Log::Warning("NavMarkers: no object to mark");
        return;
    }
    // A target already in the list is not added twice, so calling this again changes nothing.
    const Transform* target = &object->transform();
    if (std::find(targets.begin(), targets.end(), target) == targets.end())
        targets.emplace_back(object->transform());
}

void NavMarkers::RemoveTarget(Ref<GameObject> object) {
    if (!object) return;
    const Transform* target = &object->transform();
    // Only the target goes here; its marker and its copy go with the next Refresh.
    std::erase_if(targets, [target](const Ref<Transform>& marked) { return marked == target; });
}

void NavMarkers::Refresh() {
    std::erase_if(targets, [](const Ref<Transform>& target) { return !target; });
    // Within the capacity it already has: no allocation while the list keeps its length.
    markers_.resize(targets.size());
    const Camera* camera = playerCamera.get();
    const Transform* from = player.get();
    const Canvas* board = canvas.get();
    // When one of these is missing the markers are hidden but not removed, so they keep their
    // places beside `targets`.
    const bool ready = camera && camera->isActiveAndEnabled() && from && board && board->isActiveAndEnabled();
    for (size_t i = 0; i < markers_.size(); ++i) {
        NavMarker& marker = markers_[i];
        marker.target = targets[i];
        if (!ready || !targets[i]->gameObject().activeInHierarchy()) {
            // Only the flag is written: position, arrow and text keep their last values and mean
            // nothing while the marker is hidden.
            marker.visible = false;
            continue;
        }
        Place(marker, *camera, from->position());
    }
    Show();
}

void NavMarkers::Show() {
    GameObject* original = markerTemplate.get();
    Canvas* board = canvas.get();
    if (!original || !board) return;
    if (original->activeSelf()) original->SetActive(false);
    // Copies are made only when targets are added, so steady frames allocate nothing.
    while (shown_.size() > markers_.size()) {
        // The copy may already be gone, for instance with something that held it, so only a live
        // one is destroyed.
        if (shown_.back()) Destroy(*shown_.back());
        shown_.pop_back();
    }
    while (shown_.size() < markers_.size()) shown_.emplace_back(Instantiate(*original, &board->transform()));
    // Copies are matched by index, not by target. When the first of three targets is removed, the
    // last copy is destroyed and the other two move on to the remaining markers, so whatever
    // depends on the target has to be set again here.
    for (size_t i = 0; i < markers_.size(); ++i) {
        GameObject* object = shown_[i].get();
        if (!object) continue;
        const NavMarker& marker = markers_[i];
        if (object->activeSelf() != marker.visible) object->SetActive(marker.visible);
        if (!marker.visible) continue;
        if (auto rect = object->GetComponent<RectTransform>()) {
            // Both anchors sit at the parent's lower left corner, the origin that screenPosition
            // counts from.
            rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
            rect->anchoredPosition = marker.screenPosition;
        }
        if (auto label = object->GetComponentInChildren<Text>(); label && label->text != marker.distanceText)
            label->text = marker.distanceText;
    }
}

// The copies are children of the canvas rather than of this object, so they have to be taken down
// explicitly.
void NavMarkers::OnDestroy() {
    for (const Ref<GameObject>& object : shown_)
        if (object) Destroy(*object);
    shown_.clear();
}

namespace {

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void NavMarkers::Place(NavMarker& marker, const Camera& camera, const glm::vec3& playerPosition) const {
    const glm::vec3 world = marker.target->position();
    const Transform& eye = camera.transform();
    // A target, player or camera gone to NaN or infinity has no place on the screen.
    if (!IsFinite(world) || !IsFinite(playerPosition) || !IsFinite(eye.position()) ||
        !std::isfinite(camera.aspect) || !std::isfinite(camera.fieldOfView)) {
        marker.visible = false;
        return;
    }
    marker.visible = true;
    marker.distance = glm::distance(playerPosition, world);
    // Whole metres, halves to even; a distance past the int range shows its largest.
    const int metres = FloatToInt::Round(marker.distance);
    // The cache goes with the text and not with the target, so it still holds when the slot passes
    // to another target. 124.6 m rounds to 125 and reads "125 m" until the rounded number changes.
    if (metres != marker.shownMetres) {
        char digits[16];
        // to_chars writes no terminator, so the returned end marks the length; 16 characters leave
        // room for the sign and digits of a 32-bit int.
        const auto end = std::to_chars(digits, digits + sizeof(digits), metres).ptr;
        marker.distanceText.assign(digits, end);
        marker.distanceText += " m";
        marker.shownMetres = metres;
    }

    // The target in the camera's own axes: x to the right, y up and z as depth ahead.
    const glm::vec3 local = glm::inverse(eye.rotation()) * (world - eye.position());
    // The clamp keeps the half angle above 0, where the tangent would make the divisions below
    // fail, and below 90 degrees, where it runs off to infinity.
    const float tanY = std::tan(glm::radians(std::clamp(camera.fieldOfView, 0.001f, 179.0f)) * 0.5f);
    const float tanX = tanY * camera.aspect;
    const glm::vec2 half = referenceResolution * 0.5f;
    // Where the target lies from the view's axis, in screen pixels: undivided by depth, so it
    // keeps its sense behind the camera too.
    glm::vec2 toward(local.x / tanX * half.x, local.y / tanY * half.y);

    // A depth of almost zero counts as behind, so the division by depth below is not reached with
    // it.
    marker.behind = local.z <= 1e-4f;
    if (!marker.behind) {
        // Dividing by depth gives -1 to 1 across the view. With a 90 degree field of view and a
        // 1920 by 1080 reference, a target 10 m ahead and 5 m up has toward.y 2700, which gives
        // 0.5 and a height of 540 + 270 = 810 pixels.
        const glm::vec2 ndc = toward / (half * local.z);
        if (std::abs(ndc.x) <= 1.0f && std::abs(ndc.y) <= 1.0f) {
            marker.onScreen = true;
            marker.screenPosition = half + ndc * half;
            marker.arrowDirection = glm::vec2(0.0f);
            return;
        }
    }
    marker.onScreen = false;
    // Straight behind has no side to point to: down says "turn round".
    if (glm::dot(toward, toward) < 1e-8f) toward = glm::vec2(0.0f, -1.0f);
    // A margin wider than half the screen leaves 0 here, which puts the marker at the centre
    // instead of on the opposite side.
    const glm::vec2 inner = glm::max(half - glm::vec2(edgeMargin), glm::vec2(0.0f));
    const float scale = std::min(inner.x / std::max(std::abs(toward.x), 1e-6f),
                                 inner.y / std::max(std::abs(toward.y), 1e-6f));
    // The scale may shrink or stretch, so a target behind the camera but near its axis is still
    // pushed out to the edge. With a margin of 60, toward (1920, 540) is scaled by 900 / 1920 and
    // ends at about (1860, 793).
    marker.screenPosition = half + toward * scale;
    marker.arrowDirection = glm::normalize(toward);
}

}  // namespace cd
