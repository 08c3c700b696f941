/*
 * Checks bake settings before any geometry is touched, testing each field against its own range in
 * turn. The first field out of range decides the message, so a caller sees one problem at a time,
 * and an empty string means that the bake can go ahead.
 */
#include "platform/nav/NavMeshBuildSettings.h"

#include <fmt/format.h>

#include <cmath>

namespace cd {

namespace {
bool Within(float value, float low, float high) {
    return std::isfinite(value) && value >= low && value <= high;
}
}  // namespace

std::string NavMeshBuildSettings::Problem() const {
    if (!Within(agentRadius, 0.0f, 100.0f))
        return fmt::format("agentRadius {} is not within 0..100", agentRadius);
    if (!Within(agentHeight, 0.01f, 100.0f))
        return fmt::format("agentHeight {} is not within 0.01..100", agentHeight);
    if (!Within(agentClimb, 0.0f, 100.0f))
        return fmt::format("agentClimb {} is not within 0..100", agentClimb);
    if (!Within(agentSlope, 0.0f, 89.9f))
        return fmt::format("agentSlope {} is not within 0..89.9", agentSlope);
    // The cell sizes must stay above zero because the bake divides lengths by them to count cells.
    if (!Within(voxelSize, 0.01f, 10.0f))
        return fmt::format("voxelSize {} is not within 0.01..10", voxelSize);
    if (!Within(voxelHeight, 0.01f, 10.0f))
        return fmt::format("voxelHeight {} is not within 0.01..10", voxelHeight);
    if (!Within(minRegionArea, 0.0f, 1e6f))
        return fmt::format("minRegionArea {} is not within 0..1000000", minRegionArea);
    return {};
}

}  // namespace cd
