#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "support/TempFolder.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace cd {
namespace {

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;
    std::string out;
    std::string errors;
};

// Runs the game's executable with `arguments` (and `environment` words before it, as the shell
// takes them), collecting what it prints.
RunResult RunCitydrive(const test::TempFolder& folder, const std::string& arguments,
                       const std::string& environment = "") {
    // A sanitizer build's leak check would count the display libraries' own leftovers.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string sanitizer = std::string("ASAN_OPTIONS='") + (asan ? asan : "") + ":detect_leaks=0' ";
    const fs::path out = folder.path / "out.txt", errors = folder.path / "errors.txt";
    const std::string command = "cd '" + std::string(CITYDRIVE_TEST_DIR) + "/..' && " + sanitizer +
                                environment + " '" + CITYDRIVE_BINARY + "' --data-dir '" +
                                (folder.path / "data").string() + "' " + arguments + " > '" + out.string() +
                                "' 2> '" + errors.string() + "'";
    RunResult run;
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = test::TempFolder::Read(out);
    run.errors = test::TempFolder::Read(errors);
    return run;
}

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

TEST(PlayerTest, ItsScreenshotShowsTheScene) {
    if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY to open the player's window on";
    test::TempFolder folder;
    const fs::path shot = folder.path / "shot.png";
    const RunResult run = RunCitydrive(
        folder, "--scene tests/fixtures/render_street.json --screenshot '" + shot.string() + "' --after 1");
    ASSERT_EQ(run.status, 0) << run.out << run.errors;
    EXPECT_NE(run.out.find("screenshot = " + shot.string()), std::string::npos) << run.out;
    EXPECT_TRUE(fs::exists(folder.path / "data" / "input.json")) << "the default bindings were written";

    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(shot.string().c_str(), &width, &height, &channels, 3);
    ASSERT_TRUE(pixels) << "not a readable PNG";
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    const auto at = [&](int x, int y) {
        return pixels + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 3;
    };
    // Neither blank nor one colour: a scene of many shades.
    std::set<int> shades;
    for (int y = 0; y < height; y += 4)
        for (int x = 0; x < width; x += 4) {
            const stbi_uc* p = at(x, y);
            shades.insert((p[0] / 8) << 10 | (p[1] / 8) << 5 | (p[2] / 8));
        }
    EXPECT_GT(shades.size(), 200u);
    // Sky above (blue over red), ground below (not the sky's colour).
    const stbi_uc* sky = at(width / 4, 20);
    const stbi_uc* ground = at(width / 4, height - 20);
    EXPECT_GT(sky[2], sky[0] + 40) << "sky " << int(sky[0]) << "," << int(sky[1]) << "," << int(sky[2]);
    EXPECT_LT(ground[2], sky[2] - 40)
        << "ground " << int(ground[0]) << "," << int(ground[1]) << "," << int(ground[2]);
    stbi_image_free(pixels);
}

TEST(PlayerTest, TheMenuIsDrawnOverTheScene) {
    if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY to open the player's window on";
    test::TempFolder folder;
    const fs::path shot = folder.path / "menu.png";
    const RunResult run =
        RunCitydrive(folder, "--scene MenuScene_VN --screenshot '" + shot.string() + "' --after 2");
    ASSERT_EQ(run.status, 0) << run.out << run.errors;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(shot.string().c_str(), &width, &height, &channels, 3);
    ASSERT_TRUE(pixels) << "not a readable PNG";
    const auto colour = [&](float x, float y) {
        const stbi_uc* p = pixels + (static_cast<size_t>(y * height) * width + static_cast<size_t>(x * width)) * 3;
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    const int background = colour(0.02f, 0.02f);
    // The Play button's face, left of its label, and the title's letters.
    EXPECT_NE(colour(0.40f, 0.50f), background) << "the Play button is not drawn";
    int titleShades = 0;
    for (float x = 0.38f; x < 0.62f; x += 0.005f)
        if (colour(x, 0.23f) != background) ++titleShades;
    EXPECT_GT(titleShades, 5) << "the title is not drawn";
    // The label's dark letters inside the button's face.
    int labelShades = 0;
    for (float x = 0.47f; x < 0.53f; x += 0.002f)
        if (colour(x, 0.50f) != colour(0.40f, 0.50f)) ++labelShades;
    EXPECT_GT(labelShades, 3) << "the Play label is not drawn";
    stbi_image_free(pixels);
}

TEST(PlayerTest, AScreenshotNeedsTheWindow) {
    test::TempFolder folder;
    const RunResult refused = RunCitydrive(folder, "--headless --screenshot x.png");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.errors.find("--screenshot needs the desktop player's window"), std::string::npos)
        << refused.errors;
    const RunResult noDisplay =
        RunCitydrive(folder, "--screenshot x.png", "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(noDisplay.status, 1);
    EXPECT_NE(noDisplay.errors.find("no display"), std::string::npos) << noDisplay.errors;
    EXPECT_FALSE(fs::exists(folder.path / "x.png"));
}

TEST(PlayerTest, WithoutADisplayTheHeadlessDemoRuns) {
    test::TempFolder folder;
    const RunResult run = RunCitydrive(folder, "", "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(
        run.errors,
        "citydrive: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); running headless instead\n");
    EXPECT_NE(run.out.find("demo: done"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace cd
