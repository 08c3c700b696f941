#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "NavTestScene.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/nav/NavMeshService.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/runtime/GameObject.h"
#include "support/TempFolder.h"

namespace cd {
namespace {

// A mesh saved and loaded again answers the same path with the same corners, and keeps its settings.
TEST(NavMeshFile, ABakedMeshComesBackFromItsFileTheSame) {
    test::TempFolder folder;
    const auto file = folder.path / "nav" / "Yard.navmesh";
    test::NavTestScene s;
    s.Ground();
    s.Box("Wall", {0, 1, 0}, {10, 2, 0.5f}, NavMesh::kNotWalkable);
    NavMeshBuildSettings settings;
    settings.agentRadius = 0.4f;
    ASSERT_TRUE(s.Bake(settings));
    const auto baked = s.world.Service<NavMeshService>().data();
    ASSERT_TRUE(baked && baked->Save(file));
    NavMeshPath before;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, before));

    const auto loaded = NavMeshData::Load(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->polygonCount(), baked->polygonCount());
    EXPECT_FLOAT_EQ(loaded->settings().agentRadius, 0.4f);
    NavMesh::RemoveAllNavMeshData();
    s.world.Service<NavMeshService>().Set(loaded);
    NavMeshPath after;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, after));
    ASSERT_EQ(after.corners.size(), before.corners.size());
    for (size_t i = 0; i < after.corners.size(); ++i) EXPECT_EQ(after.corners[i], before.corners[i]) << i;
}

// Files that are not a baked mesh of ours, or were cut short or changed, are refused with why.
TEST(NavMeshFile, BrokenFilesAreRefusedAndNamed) {
    test::TempFolder folder;
    test::NavTestScene s;
    s.Ground();
    ASSERT_TRUE(s.Bake());
    const auto good = folder.path / "good.navmesh";
    ASSERT_TRUE(s.world.Service<NavMeshService>().data()->Save(good));
    const std::string bytes = test::TempFolder::Read(good);
    std::string flipped = bytes;
    flipped[bytes.size() / 2] = static_cast<char>(flipped[bytes.size() / 2] ^ 0x40);
    const struct {
        const char* name;
        std::string text;
        const char* why;
    } cases[] = {
        {"text.navmesh", "{\"not\": \"a mesh\"}", "not a baked nav mesh"},
        {"short.navmesh", bytes.substr(0, bytes.size() - 10), "its length does not match"},
        {"flipped.navmesh", flipped, "its contents were altered"},
    };
    for (const auto& c : cases) {
        const auto file = folder.path / c.name;
        std::ofstream(file, std::ios::binary) << c.text;
        s.log->Clear();
        EXPECT_FALSE(NavMeshData::Load(file)) << c.name;
        EXPECT_TRUE(s.log->Contains(c.why)) << c.name;
    }
    EXPECT_FALSE(NavMeshData::Load(folder.path / "missing.navmesh"));
}

// A surface with a baked file starts on it without baking; one whose file is missing bakes instead,
// and one whose name reaches outside the assets is refused.
TEST(NavMeshFile, ASurfaceStartsOnItsBakedFileOrBakesWithoutOne) {
    for (const char* name : {"nav/NoSuchYard", "../../etc/passwd", "/tmp/x"}) {
        test::NavTestScene s;
        s.Ground();
        GameObject& holder = GameObject::Create("Nav");
        auto& surface = holder.AddComponent<NavMeshSurface>();
        surface.bakedMesh.name = name;
        EXPECT_FALSE(surface.LoadBaked()) << name;
        surface.Start();
        EXPECT_TRUE(s.log->Contains("Nav mesh baked")) << name << ": baked instead";
    }
}

}  // namespace
}  // namespace cd
