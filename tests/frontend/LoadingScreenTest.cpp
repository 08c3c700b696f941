/*
 * Runs the loading overlay frame by frame and compares the ad calls it makes with fixed lists. The
 * fixture builds an inactive overlay with a slider and a kept object whose recorder notes each ad
 * call, so a test starts a showing just by activating the overlay. Take hands over the recorded
 * calls and empties the record, so each check covers only what happened since the one before. The
 * interstitial marker in PrefsManager decides whether a load is asked for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PrefsManager.h"
#include "frontend/AdsCallRecorder.h"
#include "frontend/LoadingScreen.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Slider.h"
#include "support/TestWorld.h"

namespace frontend_test {
namespace {

using Calls = std::vector<std::string>;

// Opening calls in the order they must come. The load at the end is made only when the marker is
// not 5, hence the shorter list below.
const Calls kOpen = {"showBigBannerAD BottomLeft", "hideBanner1", "loadInterstitialAD"};
const Calls kOpenWithoutLoad = {"showBigBannerAD BottomLeft", "hideBanner1"};
const Calls kAt70 = {"hideBigBanner", "showBanner1", "showInterstitialAD"};

// At 1/60 s a frame the slider gains 0.0045 a frame: 70 % on the 156th frame (2.6 s), full on
// the 223rd (3.7 s).
constexpr int kFramesTo70 = 156;
// 222 frames give 0.999, just short of full; the 223rd gives 1.0035, which the slider shows as 1.
constexpr int kFramesToFull = 223;

class LoadingScreenTest : public ::testing::Test {
  protected:
    // The overlay is made inactive before LoadingScreen is added, so the slider is assigned before
    // the screen is first enabled.
    LoadingScreenTest() {
        auto& kept = cd::GameObject::Create("AdsManager");
        cd::Object::DontDestroyOnLoad(kept);
        ads = &kept.AddComponent<AdsCallRecorder>();
        overlay = &cd::GameObject::Create("Loading");
        overlay->SetActive(false);
        auto& bar = cd::GameObject::Create("Bar");
        bar.transform().SetParent(&overlay->transform());
        slider = &bar.AddComponent<cd::Slider>();
        screen = &overlay->AddComponent<LoadingScreen>();
        screen->loadingSlider = *slider;
    }

    cd::test::TestWorld w;
    AdsCallRecorder* ads = nullptr;
    cd::GameObject* overlay = nullptr;
    cd::Slider* slider = nullptr;
    LoadingScreen* screen = nullptr;
};

TEST_F(LoadingScreenTest, FillsSwapsTheBannersShowsTheInterstitialAt70PercentAndCloses) {
    overlay->SetActive(true);
    EXPECT_EQ(ads->Take(), kOpen);
    EXPECT_EQ(slider->value(), 0.0f);

    // One frame short of the threshold: 155 x 0.0045 = 0.6975, so nothing may have been shown yet.
    w.Frames(kFramesTo70 - 1);
    EXPECT_TRUE(ads->calls.empty());
    EXPECT_FALSE(screen->oneTime);
    w.Frames(1);
    EXPECT_EQ(ads->Take(), kAt70);
    EXPECT_TRUE(screen->oneTime);
    EXPECT_EQ(PrefsManager::GetInterInt(), 1);

    w.Frames(kFramesToFull - kFramesTo70 - 1);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_TRUE(ads->calls.empty()) << "one interstitial a showing";
    w.Frames(1);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(screen->Single);
    EXPECT_EQ(slider->value(), 1.0f);
    // The show at 70 % set the marker to 1, so closing asks for the next interstitial.
    EXPECT_EQ(ads->Take(), Calls{"loadInterstitialAD"});
}

// While the boot scene's request is out (marker 5) the overlay loads nothing itself, yet still
// shows its interstitial; the boot scene stores 5 again after that show, as on the first start.
TEST_F(LoadingScreenTest, WithTheBootRequestOutstandingItLoadsNothingButStillShows) {
    PrefsManager::SetInterInt(5);
    overlay->SetActive(true);
    EXPECT_EQ(ads->Take(), kOpenWithoutLoad);
    w.Frames(kFramesTo70);
    EXPECT_EQ(ads->Take(), kAt70);
    EXPECT_EQ(PrefsManager::GetInterInt(), 1);
    PrefsManager::SetInterInt(5);
    w.Frames(kFramesToFull - kFramesTo70);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(ads->calls.empty());
}

TEST_F(LoadingScreenTest, ReEnablingRestartsFromEmptyAndShowsOneMoreInterstitial) {
    // Counts the shows since the last call, because Take also clears the record.
    auto shows = [this] {
        int count = 0;
        for (const auto& call : ads->Take()) count += call == "showInterstitialAD";
        return count;
    };
    overlay->SetActive(true);
    w.Frames(kFramesToFull);
    ASSERT_FALSE(overlay->activeSelf());
    EXPECT_EQ(shows(), 1);

    overlay->SetActive(true);
    EXPECT_EQ(slider->value(), 0.0f);
    EXPECT_FALSE(screen->oneTime);
    EXPECT_FALSE(screen->Single);
    w.Frames(kFramesTo70 + 10);
    overlay->SetActive(false);  // hidden past 70 %: shown again, it starts over
    overlay->SetActive(true);
    EXPECT_EQ(slider->value(), 0.0f);
    w.Frames(kFramesToFull);
    EXPECT_FALSE(overlay->activeSelf());
    // The first showing was already counted, so these two are the run hidden at frame 166 and the
    // full run after it.
    EXPECT_EQ(shows(), 2);
}

TEST_F(LoadingScreenTest, WithoutAnAdFacadeItStillFillsAndCloses) {
    cd::Object::Destroy(ads->gameObject());
    // The frame lets the destruction take effect before the overlay is enabled.
    w.Frames(1);
    overlay->SetActive(true);
    w.Frames(kFramesToFull);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_FALSE(screen->oneTime) << "no interstitial was asked for";
    EXPECT_EQ(PrefsManager::GetInterInt(), 1);
}

}  // namespace
}  // namespace frontend_test
