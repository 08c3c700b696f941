#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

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
    // A sanitizer build's leak check leaves out the display libraries' own leftovers.
    const std::string sanitizer =
        "LSAN_OPTIONS='suppressions=" + std::string(CITYDRIVE_TEST_DIR) + "/../tools/lsan.supp' ";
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

// A screenshot read back, with its pixels as 0xRRGGBB at fractions of its width and height. A
// copy stays in the build folder's screenshots/ for whoever wants to look at what CI saw.
struct Shot {
    int width = 0, height = 0;
    std::vector<int> pixels;

    static Shot Load(const fs::path& file) {
        Shot shot;
        int channels = 0;
        stbi_uc* data = stbi_load(file.string().c_str(), &shot.width, &shot.height, &channels, 3);
        if (!data) return shot;
        shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
        for (size_t i = 0; i < shot.pixels.size(); ++i)
            shot.pixels[i] = (data[i * 3] << 16) | (data[i * 3 + 1] << 8) | data[i * 3 + 2];
        stbi_image_free(data);
        std::error_code error;
        const fs::path kept = fs::path(CITYDRIVE_BINARY).parent_path() / "screenshots";
        fs::create_directories(kept, error);
        fs::copy_file(file, kept / file.filename(), fs::copy_options::overwrite_existing, error);
        return shot;
    }
    explicit operator bool() const { return !pixels.empty(); }
    int At(float x, float y) const {
        const int px = std::clamp(static_cast<int>(x * width), 0, width - 1);
        const int py = std::clamp(static_cast<int>(y * height), 0, height - 1);
        return pixels[static_cast<size_t>(py) * width + px];
    }
    // How many samples along a row between two fractions differ from `colour`.
    int Differing(float y, float from, float to, int colour) const {
        int count = 0;
        for (float x = from; x < to; x += 0.002f)
            if (At(x, y) != colour) ++count;
        return count;
    }
    static int Brightness(int c) { return ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255); }
};

// The plain menu: the Play button's face, its dark label inside, and the title's letters.
void ExpectTheMenu(const Shot& shot) {
    const int background = shot.At(0.02f, 0.98f);
    const int face = shot.At(0.40f, 0.50f);
    EXPECT_NE(face, background) << "the Play button is not drawn";
    EXPECT_GT(shot.Differing(0.23f, 0.38f, 0.62f, background), 5) << "the title is not drawn";
    EXPECT_GT(shot.Differing(0.50f, 0.47f, 0.53f, face), 3) << "the Play label is not drawn";
}

TEST(PlayerTest, ItsScreenshotShowsTheScene) {
    if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY to open the player's window on";
    test::TempFolder folder;
    const fs::path shot = folder.path / "shot.png";
    const RunResult run = RunCitydrive(folder, "--scene tests/fixtures/render_street.json --screenshot '" +
                                                   shot.string() + "' --when loaded:render_street");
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
    const fs::path file = folder.path / "menu.png";
    const RunResult run = RunCitydrive(
        folder, "--scene MenuScene_VN --screenshot '" + file.string() + "' --when loaded:MenuScene_VN");
    ASSERT_EQ(run.status, 0) << run.out << run.errors;
    const Shot shot = Shot::Load(file);
    ASSERT_TRUE(shot) << "not a readable PNG";
    ExpectTheMenu(shot);
}

TEST(PlayerTest, TheBootSceneShowsItsInterstitialAndHandsOverToTheMenu) {
    if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY to open the player's window on";
    // The player's first run switches the stand-in ads on: the loading overlay's interstitial is
    // up a little after the menu was asked for, on its simulated screen, until the player closes it.
    test::TempFolder withAds;
    const fs::path adFile = withAds.path / "boot-interstitial.png";
    RunResult run = RunCitydrive(withAds, "--screenshot '" + adFile.string() + "' --when full-screen");
    ASSERT_EQ(run.status, 0) << run.out << run.errors;
    EXPECT_TRUE(fs::exists(withAds.path / "data" / "services.json"));
    const Shot ad = Shot::Load(adFile);
    ASSERT_TRUE(ad);
    const int background = ad.At(0.02f, 0.5f);
    EXPECT_GT(ad.Differing(0.325f, 0.25f, 0.75f, background), 20) << "no simulated ad title";

    // With the ads switched off remotely the boot scene goes straight on to the menu.
    test::TempFolder withoutAds;
    fs::create_directories(withoutAds.path / "data");
    {
        std::ofstream services(withoutAds.path / "data" / "services.json");
        services << R"({ "remote": { "values": { "ADSSwitch": false } } })";
    }
    const fs::path menuFile = withoutAds.path / "boot-menu.png";
    run = RunCitydrive(withoutAds, "--screenshot '" + menuFile.string() + "' --when loaded:MenuScene_VN");
    ASSERT_EQ(run.status, 0) << run.out << run.errors;
    const Shot menu = Shot::Load(menuFile);
    ASSERT_TRUE(menu);
    ExpectTheMenu(menu);
}

TEST(PlayerTest, TheSandboxDrawsTheSceneAndItsHud) {
    if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY to open the player's window on";
    test::TempFolder folder;
    const fs::path file = folder.path / "sandbox.png";
    const RunResult run =
        RunCitydrive(folder, "--scene Sandbox --screenshot '" + file.string() + "' --when loaded:Sandbox");
    ASSERT_EQ(run.status, 0) << run.out << run.errors;
    const Shot shot = Shot::Load(file);
    ASSERT_TRUE(shot);
    std::set<int> shades(shot.pixels.begin(), shot.pixels.end());
    EXPECT_GT(shades.size(), 500u) << "a 3D scene of many shades";
    // The HUD's white texts: the key help at the top left, the enter prompt at the bottom.
    const auto bright = [&](float y, float from, float to) {
        int count = 0;
        for (float x = from; x < to; x += 0.002f)
            for (float dy = -0.012f; dy <= 0.012f; dy += 0.004f)
                if (Shot::Brightness(shot.At(x, y + dy)) > 690) ++count;
        return count;
    };
    EXPECT_GT(bright(0.045f, 0.02f, 0.5f), 20) << "no key help at the top left";
    EXPECT_GT(bright(0.9f, 0.35f, 0.65f), 10) << "no enter prompt at the bottom";
}

// The city from the walker's place on the street and from high above: a scene of many shades,
// sky over the street, and the ground, roads and buildings (not one flat colour) seen from above.
TEST(PlayerTest, TheCityIsDrawnFromTheStreetAndFromAbove) {
    if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY to open the player's window on";
    test::TempFolder folder;
    const fs::path street = folder.path / "city_street.png", above = folder.path / "city_above.png";
    RunResult run = RunCitydrive(folder, "--scene GamePlay --screenshot '" + street.string() + "' --after 2");
    ASSERT_EQ(run.status, 0) << run.out << run.errors;
    run = RunCitydrive(folder, "--scene CityFromAbove --screenshot '" + above.string() + "' --after 1");
    ASSERT_EQ(run.status, 0) << run.out << run.errors;
    for (const fs::path& file : {street, above}) {
        const Shot shot = Shot::Load(file);
        ASSERT_TRUE(shot) << file;
        std::set<int> shades(shot.pixels.begin(), shot.pixels.end());
        EXPECT_GT(shades.size(), 800u) << file << ": a city of many shades";
        // Across the middle of the picture: many colours change along the row (blocks, streets).
        std::set<int> row;
        for (float x = 0.05f; x < 0.95f; x += 0.01f) row.insert(shot.At(x, 0.6f) & 0xF0F0F0);
        EXPECT_GT(row.size(), 8u) << file << ": more than one surface across the view";
    }
    const Shot fromStreet = Shot::Load(street);
    const int sky = fromStreet.At(0.45f, 0.05f);
    EXPECT_GT(sky & 0xFF, (sky >> 16) & 0xFF) << "blue sky over the street";
}

// Every vehicle and character model in rows: the picture holds the palette's many saturated hues,
// not a flat or single-coloured image, and no model failed to load.
TEST(PlayerTest, TheModelLineupShowsEveryVehicleAndCharacterInManyColours) {
    if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY to open the player's window on";
    test::TempFolder folder;
    const fs::path file = folder.path / "model_lineup.png";
    const RunResult run =
        RunCitydrive(folder, "--scene ModelLineup --screenshot '" + file.string() + "' --after 1");
    ASSERT_EQ(run.status, 0) << run.out << run.errors;
    EXPECT_EQ(run.errors.find("model "), std::string::npos) << run.errors;
    const Shot shot = Shot::Load(file);
    ASSERT_TRUE(shot);
    // Saturated pixels by hue, in twelve bins round the colour wheel.
    std::vector<int> hues(12, 0);
    std::map<int, int> counts;
    for (int c : shot.pixels) {
        ++counts[c];
        const float r = ((c >> 16) & 255) / 255.0f, g = ((c >> 8) & 255) / 255.0f, b = (c & 255) / 255.0f;
        const float high = std::max({r, g, b}), low = std::min({r, g, b});
        if (high < 0.25f || high - low < 0.35f * high) continue;
        float hue = high == r   ? (g - b) / (high - low)
                    : high == g ? 2 + (b - r) / (high - low)
                                : 4 + (r - g) / (high - low);
        hue = std::fmod(hue * 60.0f + 360.0f, 360.0f);
        ++hues[static_cast<size_t>(hue / 30.0f) % 12];
    }
    const int enough = static_cast<int>(shot.pixels.size() / 2000);
    const auto filled = std::count_if(hues.begin(), hues.end(), [&](int n) { return n > enough; });
    EXPECT_GE(filled, 7) << "too few hues: the models' paints do not show";
    int largest = 0;
    for (const auto& [colour, n] : counts) largest = std::max(largest, n);
    EXPECT_LT(largest, static_cast<int>(shot.pixels.size() * 0.75))
        << "the models cover less than a quarter of the picture";
    EXPECT_GT(counts.size(), 2000u) << "a lit 3D scene of many shades";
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

TEST(PlayerTest, ASaveFileThatCannotBeUsedIsToldOnScreenAndDoesNotHangTheStart) {
    test::TempFolder folder;
    fs::create_directories(folder.path / "data");
    ASSERT_EQ(mkfifo((folder.path / "data" / "prefs.db").c_str(), 0600), 0);
    const fs::path script = folder.Write("script.txt", "log\n");
    const RunResult run = RunCitydrive(folder, "--headless --script '" + script.string() + "'", "timeout 60");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.out.find("log = toast: Progress is not being saved: the save file is not a regular file."),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.errors.find("not a regular file"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace cd
