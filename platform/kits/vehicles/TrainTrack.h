#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/runtime/MonoBehaviour.h"

namespace cd {

class Transform;

// A rail line: a Catmull-Rom curve through `points` (in the track's own space), or through its
// child objects when the list is empty. Closed, it runs back from the last point to the first and
// distances wrap round; open, they stop at the ends. The curve is sampled on first use into a table of
// lengths, so finding a point by distance is a search, not an integration.
class TrainTrack : public MonoBehaviour {
  public:
    std::vector<glm::vec3> points;
    bool closed = true;
    int samplesPerSegment = 24;

    // Samples the curve again, as after moving its points.
    void Rebuild();

    float length();
    // Wraps on a closed track, clamps on an open one.
    float Wrap(float distance);
    glm::vec3 PointAt(float distance);
    glm::vec3 TangentAt(float distance);  // unit, in the direction of travel
    // Puts an object at that distance facing along the track, through its kinematic body when it
    // has one so that it pushes what stands in the way; a teleport jumps there instead.
    void PlaceAt(Transform& object, float distance, bool teleport = false);

  private:
    std::vector<glm::vec3> ControlPoints() const;
    void EnsureBuilt();
    size_t SampleBefore(float distance) const;

    std::vector<glm::vec3> samples_;
    std::vector<float> lengths_;  // distance along the curve at each sample
    bool built_ = false;
};

}  // namespace cd
