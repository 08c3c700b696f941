/*
 * Turns control points into a smooth rail that can be asked for a place by distance in metres.
 * Rebuild samples a curve through the points and stores the running length at each sample; PointAt
 * and TangentAt wrap a distance, find its pair of samples and work between them. The table is
 * built on the first query and then kept, so Rebuild must be called after points, children or
 * settings change. PlaceAt uses both queries to set an object on the rail.
 */
#include "platform/kits/vehicles/TrainTrack.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(TrainTrack) {
    type.Field("points", &TrainTrack::points)
        .Field("closed", &TrainTrack::closed)
        .Field("samplesPerSegment", &TrainTrack::samplesPerSegment)
        .Op("Rebuild", &TrainTrack::Rebuild);
}

namespace {
// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the tangents, so neighbouring segments
// join without a kink.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                     float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}
}  // namespace

// With no points listed, the child objects serve as points in child order; listed points are local
// to this object and are converted to world space.
std::vector<glm::vec3> TrainTrack::ControlPoints() const {
    std::vector<glm::vec3> world;
    if (points.empty()) {
        for (const Transform* child : transform().children()) world.push_back(child->position());
        return world;
    }
    world.reserve(points.size());
    for (const glm::vec3& local : points) world.push_back(transform().TransformPoint(local));
    return world;
}

void TrainTrack::Rebuild() {
    // Set even when there are too few points, so the warning is logged once per build and not at
    // every query.
    built_ = true;
    samples_.clear();
    lengths_.clear();
    const std::vector<glm::vec3> p = ControlPoints();
    const int n = static_cast<int>(p.size());
    if (n < 2) {
        Log::Warning("TrainTrack '" + gameObject().name() + "' needs at least two points; it has " +
                     std::to_string(n));
        // One sample of length 0 keeps back() and front() valid for the queries.
        samples_.push_back(n == 1 ? p[0] : transform().position());
        lengths_.push_back(0.0f);
        return;
    }
    // An open curve repeats its end points so that it passes through them.
    auto at = [&](int i) { return closed ? p[((i % n) + n) % n] : p[std::clamp(i, 0, n - 1)]; };
    // A closed track has one more segment, from the last point back to the first: 4 points make 4
    // segments closed and 3 open.
    const int segments = closed ? n : n - 1;
    const int steps = std::max(samplesPerSegment, 1);
    samples_.push_back(p[0]);
    lengths_.push_back(0.0f);
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= steps; ++k) {
            // For the first segment at(-1) is the last point on a closed track and the first point
            // on an open one. k starts at 1 because the segment's start is already stored.
            const glm::vec3 q = CatmullRom(at(s - 1), at(s), at(s + 1), at(s + 2), float(k) / float(steps));
            lengths_.push_back(lengths_.back() + glm::length(q - samples_.back()));
            samples_.push_back(q);
        }
    }
}

void TrainTrack::EnsureBuilt() {
    if (!built_) Rebuild();
}

float TrainTrack::length() {
    EnsureBuilt();
    return lengths_.back();
}

// Brings a distance onto the track: on a closed one of 100 m, 230 becomes 30 and -5 becomes 95; an
// open one holds it at the nearer end.
float TrainTrack::Wrap(float distance) {
    const float total = length();
    if (!(total > 0.0f) || !std::isfinite(total) || std::isnan(distance)) return 0.0f;
    // An infinite distance still has a meaning here, one end or the other, so the finite check
    // comes after this line.
    if (!closed) return std::clamp(distance, 0.0f, total);
    if (!std::isfinite(distance)) return 0.0f;
    float wrapped = std::fmod(distance, total);
    if (wrapped < 0.0f) wrapped += total;
    return wrapped;
}

// Finds the last sample at or before the distance. For lengths 0, 10, 20, a distance of 10 gives
// 1. A distance of 20 would give 2 but is held at 1, so that index + 1 stays valid.
size_t TrainTrack::SampleBefore(float distance) const {
    const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), distance);
    const size_t index = static_cast<size_t>(std::max<std::ptrdiff_t>(it - lengths_.begin() - 1, 0));
    return std::min(index, samples_.size() >= 2 ? samples_.size() - 2 : size_t{0});
}

glm::vec3 TrainTrack::PointAt(float distance) {
    // Wrap also builds the table when needed, so it must run before samples_ is read.
    const float d = Wrap(distance);
    if (samples_.size() < 2) return samples_.front();
    const size_t i = SampleBefore(d);
    const float span = lengths_[i + 1] - lengths_[i];
    // Coinciding samples have a span of 0, which would otherwise divide by zero.
    const float t = span > 0.0f ? std::clamp((d - lengths_[i]) / span, 0.0f, 1.0f) : 0.0f;
    return samples_[i] + (samples_[i + 1] - samples_[i]) * t;
}

glm::vec3 TrainTrack::TangentAt(float distance) {
    const float d = Wrap(distance);
    if (samples_.size() < 2) return transform().forward();
    // The direction is that of the whole chord, so it changes in small steps from sample to
    // sample; more samples per segment make the turn finer.
    const glm::vec3 chord = samples_[SampleBefore(d) + 1] - samples_[SampleBefore(d)];
    const float size = glm::length(chord);
    return size > 0.0f ? chord / size : transform().forward();
}

void TrainTrack::PlaceAt(Transform& object, float distance, bool teleport) {
    const glm::vec3 position = PointAt(distance);
    glm::vec3 tangent = TangentAt(distance);
    // A vertical tangent has no heading; keep the object's own up then.
    const glm::vec3 up = std::fabs(tangent.y) > 0.999f ? object.up() : glm::vec3(0.0f, 1.0f, 0.0f);
    // quatLookAt points local -Z along the direction it is given, so the negated tangent puts +Z
    // along the track.
    const glm::quat rotation = glm::quatLookAt(-tangent, up);
    Rigidbody* body = object.gameObject().GetComponent<Rigidbody>().get();
    // An active kinematic body is moved through its Rigidbody; a teleport, or an object without
    // such a body, has its transform set directly.
    if (!teleport && body && body->isKinematic && body->isActiveAndEnabled()) {
        body->MovePosition(position);
        body->MoveRotation(rotation);
    } else {
        object.SetPositionAndRotation(position, rotation);
    }
}

}  // namespace cd
