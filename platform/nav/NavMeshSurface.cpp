/*
 * Ties a scene component to the world's nav mesh: its fields become build settings for a bake, or
 * its asset name becomes a file to load or save. Start prefers the file and falls back to baking.
 * The mesh itself lives in NavMeshService, so loading and saving work on that shared slot and not
 * on the surface.
 */
#include "platform/nav/NavMeshSurface.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshService.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace cd {

CD_REFLECT(NavMeshSurface) {
    type.Field("bakeOnStart", &NavMeshSurface::bakeOnStart)
        .Field("agentRadius", &NavMeshSurface::agentRadius)
        .Field("agentHeight", &NavMeshSurface::agentHeight)
        .Field("agentClimb", &NavMeshSurface::agentClimb)
        .Field("agentSlope", &NavMeshSurface::agentSlope)
        .Field("voxelSize", &NavMeshSurface::voxelSize)
        .Field("voxelHeight", &NavMeshSurface::voxelHeight)
        .Field("minRegionArea", &NavMeshSurface::minRegionArea)
        .Op("BuildNavMesh", &NavMeshSurface::BuildNavMesh)
        .Field("bakedMesh", &NavMeshSurface::bakedMesh)
        .Op("RemoveData", &NavMeshSurface::RemoveData)
        .Op("LoadBaked", &NavMeshSurface::LoadBaked)
        .Op("SaveBaked", &NavMeshSurface::SaveBaked);
}

// A new build setting has to be copied here as well as reflected above, or the field has no effect
// on the bake.
NavMeshBuildSettings NavMeshSurface::settings() const {
    NavMeshBuildSettings settings;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    settings.agentClimb = agentClimb;
    settings.agentSlope = agentSlope;
    settings.voxelSize = voxelSize;
    settings.voxelHeight = voxelHeight;
    settings.minRegionArea = minRegionArea;
    return settings;
}

bool NavMeshSurface::BuildNavMesh() {
    return NavMeshBuilder::Build(settings());
}

void NavMeshSurface::RemoveData() {
    NavMesh::RemoveAllNavMeshData();
}

// Start comes after every object of the scene is awake and enabled, so all its sources are there.
void NavMeshSurface::Start() {
    // When the file does not load, control falls through to the bake, which still depends on
    // bakeOnStart.
    if (!bakedMesh.empty() && LoadBaked()) return;
    if (bakeOnStart) BuildNavMesh();
}

namespace {
// Asset names are plain relative names: no way out of the assets folder.
bool PlainName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    for (const auto& part : std::filesystem::path(name))
        if (part == ".." || part == ".") return false;
    // A dot is not in the list, so "nav/City" passes and "City.navmesh" does not; the extension is
    // added later. The cast matters because isalnum is undefined for negative char values.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/';
    });
}
}  // namespace

std::filesystem::path NavMeshSurface::BakedPath() const {
    if (!PlainName(bakedMesh.name)) return {};
    const std::filesystem::path relative = std::filesystem::path(bakedMesh.name + ".navmesh");
    const std::filesystem::path source = std::filesystem::path(CITYDRIVE_SOURCE_DIR) / "assets" / relative;
    // With an error code, exists reports false on a file system error and does not throw.
    std::error_code error;
    if (std::filesystem::exists(source, error)) return source;
    const std::filesystem::path local = std::filesystem::path("assets") / relative;
    // When neither file exists the source tree path comes back, so an empty result means a bad
    // name and nothing else.
    return std::filesystem::exists(local, error) ? local : source;
}

bool NavMeshSurface::LoadBaked() {
    const std::filesystem::path file = BakedPath();
    if (file.empty()) {
        Log::Error("Baked nav mesh '" + bakedMesh.name + "' is not a plain asset name");
        return false;
    }
    std::shared_ptr<NavMeshData> data = NavMeshData::Load(file);
    // Returning before Set leaves the world's present mesh and its version as they were.
    if (!data) return false;
    // Hands over a copy of the pointer, as the log line below still reads data.
    World::Current().Service<NavMeshService>().Set(data);
    Log::Info(fmt::format("Nav mesh loaded from {}: {} polygons", bakedMesh.name, data->polygonCount()));
    return true;
}

bool NavMeshSurface::SaveBaked() {
    // Used only to check the name; the path it finds may be the one under ./assets, while the save
    // goes to the source tree.
    const std::filesystem::path file = BakedPath();
    const std::shared_ptr<NavMeshData>& data = World::Current().Service<NavMeshService>().data();
    if (file.empty() || !data) {
        Log::Error("Nav mesh not saved: " +
                   std::string(file.empty() ? "no plain asset name" : "nothing baked"));
        return false;
    }
    return data->Save(std::filesystem::path(CITYDRIVE_SOURCE_DIR) / "assets" / (bakedMesh.name + ".navmesh"));
}

}  // namespace cd
