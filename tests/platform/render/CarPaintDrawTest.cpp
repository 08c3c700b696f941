#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlWindow.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/render/gl/GlScreenshot.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "support/TestWorld.h"

// GCC says so with __SANITIZE_ADDRESS__, clang with __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define CITYDRIVE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CITYDRIVE_LEAK_CHECKED 1
#endif
#endif
#if CITYDRIVE_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace cd {
namespace {

// The display libraries (X11, Mesa) keep allocations of their own past shutdown, which the
// sanitizer build's leak check would count against this test; what they allocate while the
// window is open is left out of it.
void HoldLeakCheck(bool held) {
#if CITYDRIVE_LEAK_CHECKED
    if (held)
        __lsan_disable();
    else
        __lsan_enable();
#else
    (void)held;
#endif
}

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Unlit shapes in a row before a camera, so each pixel's colour is the material's own.
class CarPaintDrawTest : public ::testing::Test {
  protected:
    test::TestWorld w;
    std::unique_ptr<SdlWindow> window;
    std::vector<uint8_t> pixels;
    glm::mat4 viewProjection{1.0f};

    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY to draw on";
        std::string why;
        HoldLeakCheck(true);
        held_ = true;
        if (!SdlWindow::StartVideo(why)) GTEST_SKIP() << why;
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        options.width = kWidth;
        options.height = kHeight;
        window = SdlWindow::Open(options, why);
        if (!window) GTEST_SKIP() << why;
        GameObject& eye = GameObject::Create("Camera");
        eye.transform().SetPosition({0, 0, -10});
        eye.AddComponent<Camera>();
    }
    void TearDown() override {
        window.reset();
        SdlWindow::StopVideo();
        if (held_) HoldLeakCheck(false);
    }
    bool held_ = false;

    static std::shared_ptr<Material> Unlit(const Color& color) {
        auto m = std::make_shared<Material>();
        m->shader = MaterialShader::Unlit;
        m->color = color;
        return m;
    }
    static void Add(PrimitiveType shape, float x, std::shared_ptr<Material> material) {
        GameObject& part = GameObject::Create("Part");
        part.transform().SetPosition({x, 0, 0});
        part.transform().SetLocalScale(glm::vec3(1.6f));
        part.AddComponent<MeshFilter>().primitive = shape;
        part.AddComponent<MeshRenderer>().sharedMaterial = std::move(material);
    }
    void Draw() {
        w.Frames(1);
        GlRenderBackend backend;
        SceneRenderer renderer;
        renderer.Render(backend, kWidth, kHeight);
        ASSERT_FALSE(renderer.frame().passes.empty());
        viewProjection = renderer.frame().passes[0].viewProjection;
        pixels = GlScreenshot::ReadWindow(kWidth, kHeight);
    }
    // The colour drawn at a world point, as 0..255 channels.
    glm::ivec3 At(const glm::vec3& world) const {
        const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
        const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kWidth);
        const int y = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * kHeight);
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
};

void ExpectNear(const glm::ivec3& seen, const glm::ivec3& expected, const char* what) {
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(seen[c], expected[c], 6) << what << ": seen " << seen.r << "," << seen.g << "," << seen.b;
}

TEST_F(CarPaintDrawTest, DecalsCoverByAlphaOrBrightnessAndPlainMaterialsStayPlain) {
    const Color red{1, 0, 0, 1};
    Add(PrimitiveType::Cube, -4.5f, Unlit(red));

    // An opaque texture covers by its brightness: white lays the full decal colour on.
    auto bright = Unlit(red);
    bright->SetTexture(Material::kDecal, std::make_shared<Texture>("white"));
    bright->SetColor(Material::kDecalColor, Color{0, 0, 1, 1});
    Add(PrimitiveType::Cube, -1.5f, bright);

    // A see-through texture covers by its alpha, whatever its colour: black at half alpha.
    auto half = std::make_shared<Texture>("half");
    half->SetPixels(1, 1, {0, 0, 0, 128});
    auto byAlpha = Unlit(red);
    byAlpha->SetTexture(Material::kDecal, half);
    byAlpha->SetColor(Material::kDecalColor, Color{0, 0, 1, 1});
    Add(PrimitiveType::Cube, 1.5f, byAlpha);

    // An opaque black texture covers nothing.
    auto dark = Unlit(red);
    dark->SetTexture(Material::kDecal, std::make_shared<Texture>("black"));
    dark->SetColor(Material::kDecalColor, Color{0, 0, 1, 1});
    Add(PrimitiveType::Cube, 4.5f, dark);

    Draw();
    const float front = -0.8f;  // the faces towards the camera
    ExpectNear(At({-4.5f, 0, front}), {255, 0, 0}, "plain");
    ExpectNear(At({-1.5f, 0, front}), {0, 0, 255}, "white decal");
    ExpectNear(At({1.5f, 0, front}), {128, 0, 128}, "half-alpha decal");
    ExpectNear(At({4.5f, 0, front}), {255, 0, 0}, "black decal");
}

TEST_F(CarPaintDrawTest, PearlShowsAtTheEdgesOnly) {
    const Color red{1, 0, 0, 1};
    Add(PrimitiveType::Sphere, -2.0f, Unlit(red));
    auto pearl = Unlit(red);
    pearl->SetColor(Material::kPearlescentColor, Color{0, 1, 1, 1});
    Add(PrimitiveType::Sphere, 2.0f, pearl);
    Draw();

    // Facing the eye the body colour shows; towards the rim the pearl takes over.
    ExpectNear(At({2.0f, 0, -0.8f}), {255, 0, 0}, "pearl sphere, middle");
    const glm::ivec3 rim = At({2.0f + 0.76f, 0, -0.25f});
    EXPECT_GT(rim.g, 100) << "pearl sphere, rim: " << rim.r << "," << rim.g << "," << rim.b;
    EXPECT_LT(rim.r, 200) << "pearl sphere, rim: " << rim.r << "," << rim.g << "," << rim.b;
    const glm::ivec3 plainRim = At({-2.0f + 0.76f, 0, -0.25f});
    ExpectNear(plainRim, {255, 0, 0}, "plain sphere, rim");
}

}  // namespace
}  // namespace cd
