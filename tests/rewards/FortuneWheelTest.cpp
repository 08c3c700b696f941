/*
 * Plays the fortune wheel from payment to payout: which source pays for a spin, where the wheel
 * stops, what the prizes give, and what the lights, ticks and labels show. Stock and coins are
 * stored before the screen opens, because the wheel takes them up on opening. A spin then runs on
 * simulated time to the win panel, and the prize is paid by collecting it or by a video reporting
 * its reward. Won coins are counted up before they are stored, so a wait for the counter usually
 * comes before the balance is read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/World.h"
#include "rewards/DotLight.h"
#include "rewards/WheelScreen.h"

namespace {

using rewards_test::WheelScreen;

const char* const kSpinButton = "/FortuneWheel/Canvas/SpinButton";

// How the next spin is paid, from the stock of spins, the coins and the free-spin timer, and what
// pressing the button then takes.
struct PaymentCase {
    const char* name;
    int stock;
    int coins;
    bool availableTurn, coinsTurn, timedTurn;
    bool freeSpinDue;
    // The cases below use 2 for the stock, 3 for coins, 1 for the free-spin timer and 0 for the
    // video.
    int spinType;
    const char* label;
    bool videoIcon;
    // After the press:
    bool spins;
    int stockAfter;
    int coinsAfter;
    // 17 when the press asks for the video, 0 when no ad was asked for.
    int adType;
};

class PaymentOrderTest : public ::testing::TestWithParam<PaymentCase> {};

TEST_P(PaymentOrderTest, PicksTheSourceAndTakesItsPrice) {
    const PaymentCase& c = GetParam();
    WheelScreen s;
    cd::World::Current().Service<cd::PrefsStore>().SetInt(FortuneWheel::kSpinsKey, c.stock);
    PrefsManager::SetCoinsValue(c.coins);
    // Two hours is well past the half-hour wait, so the free spin is ready; with nothing stored
    // the countdown starts at its full length, as the label 0:29:59 shows.
    if (c.freeSpinDue)
        cd::World::Current().Service<cd::PrefsStore>().SetString(
            TimerForSpin::TIMER_KEY, cd::DeviceDate::ToText(cd::DeviceDate::Now() - std::chrono::hours(2)));
    s.Open([&](FortuneWheel& wheel) {
        wheel.availableTurn = c.availableTurn;
        wheel.coinsTurn = c.coinsTurn;
        wheel.timedTurn = c.timedTurn;
    });
    s.w.Frames(1);
    EXPECT_EQ(s.wheel->spinType, c.spinType);
    EXPECT_EQ(s.Label(), c.label);
    EXPECT_EQ(s.Active(std::string(kSpinButton) + "/VideoIcon"), c.videoIcon);

    // Calls the handler directly, so the counting-down case checks that the handler itself refuses
    // and takes nothing.
    s.wheel->onClickSpinNow();
    EXPECT_EQ(s.wheel->spinning, c.spins);
    EXPECT_EQ(WheelScreen::Stored(FortuneWheel::kSpinsKey), c.stockAfter);
    EXPECT_EQ(WheelScreen::Coins(), c.coinsAfter);
    EXPECT_EQ(s.wheel->Coins(), c.coinsAfter);
    EXPECT_EQ(Data_VN::AdType, c.adType);
    if (c.spins) {
        EXPECT_FALSE(s.SpinButtonWorks());
    }
}

// The order is stock, coins, timer, video, and each case rules out the sources ahead of the
// expected one. A spin bought with coins costs 300, so 299 is just too few and 1000 leaves 700.
// The video adds two spins to the stock without starting one. Test names come from the case names,
// which must be unique.
INSTANTIATE_TEST_SUITE_P(
    FortuneWheel, PaymentOrderTest,
    ::testing::Values(
        PaymentCase{"StockFirst", 2, 1000, true, true, true, true, 2, "Spin Left: 2", false, true, 1, 1000,
                    0},
        PaymentCase{"CoinsWithoutStock", 0, 1000, true, true, true, true, 3, "Spin And Win", false, true, 0,
                    700, 0},
        PaymentCase{"StockNotOffered", 3, 500, false, true, true, false, 3, "Spin And Win", false, true, 3,
                    200, 0},
        PaymentCase{"TooFewCoinsFreeSpinDue", 0, 299, true, true, true, true, 1, "Spin And Win", false, true,
                    0, 299, 0},
        PaymentCase{"FreeSpinCountingDown", 0, 299, true, true, true, false, 1, "Next Free Spin: 0:29:59",
                    false, false, 0, 299, 0},
        // Fresh install with only stock spins: two spins for a video, which the facade shows at once.
        PaymentCase{"VideoOffer", 0, 0, true, false, false, false, 0, "Get Spins", true, false, 2, 0, 17}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FortuneWheel, TheLastStockSpinLeavesZeroAndThePayoutMovesToTheNextSource) {
    WheelScreen s;
    cd::World::Current().Service<cd::PrefsStore>().SetInt(FortuneWheel::kSpinsKey, 1);
    PrefsManager::SetCoinsValue(400);
    s.Open();
    s.SpinWithSeed(2);  // 1000 coins
    // The label keeps showing the spent stock until the prize is collected; the next source is
    // chosen after that.
    EXPECT_EQ(s.Label(), "Spin Left: 0");
    EXPECT_EQ(WheelScreen::Stored(FortuneWheel::kSpinsKey), 0);
    s.Press("/FortuneWheel/Canvas/WinPanel/Collect");
    // The 400 coins held before the spin already cover the price of 300, so the choice does not
    // depend on the won coins being counted yet.
    EXPECT_EQ(s.wheel->spinType, 3);
    EXPECT_EQ(s.Label(), "Spin And Win");
    EXPECT_TRUE(s.SpinButtonWorks());
}

TEST(FortuneWheel, AStoredSpinCountBelowZeroCountsAsNone) {
    WheelScreen s;
    cd::World::Current().Service<cd::PrefsStore>().SetInt(FortuneWheel::kSpinsKey, -3);
    s.Open([](FortuneWheel& wheel) {
        wheel.coinsTurn = false;
        wheel.timedTurn = false;
    });
    EXPECT_EQ(s.wheel->spinAvailable, 0);
    EXPECT_EQ(WheelScreen::Stored(FortuneWheel::kSpinsKey), 0);
    EXPECT_TRUE(s.Logged("Stored spin count -3 is below 0"));
    EXPECT_EQ(s.Label(), "Get Spins");
    // Had the -3 been kept, the two spins would leave -1 and still nothing to spin with.
    s.wheel->onClickSpinNow();  // the video: two spins
    EXPECT_EQ(WheelScreen::Stored(FortuneWheel::kSpinsKey), 2);
    EXPECT_EQ(s.Label(), "Spin Left: 2");
}

// The stop is one of 12 positions; with 10 parts the last two wrap round to the first two.
TEST(FortuneWheel, TheWheelStopsOnThePartOfTheDrawnPosition) {
    WheelScreen s;
    // Enough for all 24 spins, so none has to be paid from another source.
    cd::World::Current().Service<cd::PrefsStore>().SetInt(FortuneWheel::kSpinsKey, 100);
    s.Open();
    std::vector<int> stops;
    for (int seed = 1; seed <= 24; ++seed) {
        // The draw is foretold from the seed, then the same seed is used for the real spin.
        // Position 11 must select part 11 % 10 = 1.
        const int stop = WheelScreen::StopOf(seed);
        stops.push_back(stop);
        s.SpinWithSeed(seed);
        EXPECT_EQ(s.wheel->SelectedReward(), stop % 10) << "seed " << seed;
        EXPECT_EQ(s.Text("/FortuneWheel/Canvas/Selected"), s.wheel->prizes[static_cast<size_t>(stop % 10)]);
        s.wheel->GiveReward();
        // The counter must run out before the next round, since a spin started earlier would cut
        // it short.
        s.w.Seconds(WheelScreen::kCounterSeconds);
    }
    EXPECT_THAT(stops, ::testing::Contains(::testing::Ge(10)));  // the wrap-round was exercised
}

// What each prize name pays, collected and doubled.
struct PrizeCase {
    const char* prize;
    int coins, spins, pans, skateboards;  // paid once
    int coinsDoubled, spinsDoubled, pansDoubled, skateboardsDoubled;
    // An owning string, since Cash builds its text at run time and a pointer into it would dangle.
    std::string message;
    bool doubleButton, tryAgain, jackpotImage;
};

class PrizeTest : public ::testing::TestWithParam<PrizeCase> {
  protected:
    // A wheel whose every part holds the prize, spun from a stock of 5; returns after paying it.
    void SpinAndPay(WheelScreen& s, bool doubled) {
        const PrizeCase& c = GetParam();
        cd::World::Current().Service<cd::PrefsStore>().SetInt(FortuneWheel::kSpinsKey, 5);
        // With the same prize on all ten parts the stop does not matter, whatever the seed draws.
        s.Open([&](FortuneWheel& wheel) { wheel.prizes.assign(10, c.prize); });
        s.SpinWithSeed(3);
        EXPECT_EQ(s.Text("/FortuneWheel/Canvas/WinPanel/Message"), c.message);
        EXPECT_EQ(s.Active("/FortuneWheel/Canvas/WinPanel/Double"), c.doubleButton);
        EXPECT_EQ(s.Active("/FortuneWheel/Canvas/WinPanel/TryAgain"), c.tryAgain);
        EXPECT_EQ(s.Active("/FortuneWheel/Canvas/WinPanel/JackPot"), c.jackpotImage);
        EXPECT_EQ(s.Active("/FortuneWheel/Canvas/WinPanel/Prize"), !c.jackpotImage);
        if (doubled) {
            // The kind of ad has to be set before the reward is reported, as it tells what the
            // video was watched for: 19 here doubles the prize, while 17 in the payment cases
            // brings free spins.
            Data_VN::AdType = 19;
            Data_VN::RewardedAdWatched();
        } else {
            s.wheel->GiveReward();
        }
        // Paying closes the panel, so everything on it had to be checked above.
        EXPECT_FALSE(s.Active("/FortuneWheel/Canvas/WinPanel"));
        // While the counter runs, the stored coins are still the old balance.
        s.w.Seconds(WheelScreen::kCounterSeconds);
    }
};

TEST_P(PrizeTest, Collected) {
    const PrizeCase& c = GetParam();
    WheelScreen s;
    SpinAndPay(s, false);
    EXPECT_EQ(WheelScreen::Coins(), c.coins);
    // Five spins less the one just used, plus what the prize gives: the spin prize brings the
    // stock back to 5.
    EXPECT_EQ(WheelScreen::Stored(FortuneWheel::kSpinsKey), 4 + c.spins);
    EXPECT_EQ(WheelScreen::Stored(FortuneWheel::kPanKey), c.pans);
    EXPECT_EQ(WheelScreen::Stored(FortuneWheel::kSkateboardKey), c.skateboards);
    EXPECT_FALSE(s.wheel->spinning);
}

TEST_P(PrizeTest, DoubledForAVideo) {
    const PrizeCase& c = GetParam();
    WheelScreen s;
    SpinAndPay(s, true);
    EXPECT_EQ(WheelScreen::Coins(), c.coinsDoubled);
    EXPECT_EQ(WheelScreen::Stored(FortuneWheel::kSpinsKey), 4 + c.spinsDoubled);
    EXPECT_EQ(WheelScreen::Stored(FortuneWheel::kPanKey), c.pansDoubled);
    EXPECT_EQ(WheelScreen::Stored(FortuneWheel::kSkateboardKey), c.skateboardsDoubled);
    EXPECT_THAT(s.analytics.Take(),
                ::testing::Contains("event = ad RewardReceived RewardedVideo Admob Spin_Double_Reward"));
}

const std::string kWon = "Congrats!!! You Have Won ";
std::string Cash(const char* amount) {
    return kWon + "<color=#00FF0B><b>" + amount + " CASH.</b></color>";
}

// Each row gives coins, spins, pans and skateboards paid once, then the same four doubled. The
// jackpot repeats its figures because doubling does not apply to it, and lost pays nothing either
// way.
INSTANTIATE_TEST_SUITE_P(
    FortuneWheel, PrizeTest,
    ::testing::Values(
        PrizeCase{"spin", 0, 1, 0, 0, 0, 2, 0, 0,
                  "Congrats!!! You Have Won A <color=#00FF0B><b>Free Spin.</b></color>", true, false, false},
        PrizeCase{"3000", 3000, 0, 0, 0, 6000, 0, 0, 0, Cash("3000"), true, false, false},
        PrizeCase{"1000", 1000, 0, 0, 0, 2000, 0, 0, 0, Cash("1000"), true, false, false},
        PrizeCase{"pan", 0, 0, 2, 0, 0, 0, 4, 0,
                  "Congrats!!! You Have Won 2 <color=#00FF0B><b>Pans.</b></color>", true, false, false},
        PrizeCase{"skateboard", 0, 0, 0, 2, 0, 0, 0, 4,
                  "Congrats!!! You Have Won 2 <color=#00FF0B><b>Sketeboards.</b></color>", true, false,
                  false},
        PrizeCase{"100", 100, 0, 0, 0, 200, 0, 0, 0, Cash("100"), true, false, false},
        // Never doubled (its double button is hidden): a video asking anyway gets it once.
        PrizeCase{"jackpot", 1000, 2, 0, 0, 1000, 2, 0, 0,
                  "Great!!!\nYou Have Won 2 <color=#00FF0B><b>Spins</b></color> and <color=#00FF0B><b>1000 "
                  "CASH.</b></color>",
                  false, false, true},
        PrizeCase{"2000", 2000, 0, 0, 0, 4000, 0, 0, 0, Cash("2000"), true, false, false},
        PrizeCase{"lost", 0, 0, 0, 0, 0, 0, 0, 0, "Oops!!! \nBetter Luck Next Time.", false, true, false},
        PrizeCase{"150", 150, 0, 0, 0, 300, 0, 0, 0, Cash("150"), true, false, false}),
    [](const auto& info) { return "Prize_" + std::string(info.param.prize); });

TEST(FortuneWheel, APrizeIsPaidOnceWhateverAsksAgain) {
    WheelScreen s;
    cd::World::Current().Service<cd::PrefsStore>().SetInt(FortuneWheel::kSpinsKey, 5);
    s.Open([](FortuneWheel& wheel) { wheel.prizes.assign(10, "1000"); });
    s.wheel->GiveDoubleReward();  // nothing won yet
    s.SpinWithSeed(1);
    Data_VN::AdType = 19;
    Data_VN::RewardedAdWatched();
    Data_VN::RewardedAdWatched();  // the video reporting its reward twice
    s.wheel->GiveReward();
    s.w.Seconds(WheelScreen::kCounterSeconds);
    // One doubled payment of 1000. Paying the second report too would make 4000, and a collect on
    // top would add another 1000.
    EXPECT_EQ(WheelScreen::Coins(), 2000);
    EXPECT_TRUE(s.Logged("FortuneWheel: no prize waiting to be paid"));
}

TEST(FortuneWheel, LostShowsAfterTwoSecondsAndTryAgainSpinsAtOnce) {
    WheelScreen s;
    cd::World::Current().Service<cd::PrefsStore>().SetInt(FortuneWheel::kSpinsKey, 5);
    s.Open([](FortuneWheel& wheel) { wheel.prizes.assign(10, "lost"); });
    cd::Random::InitState(1);
    s.Press(kSpinButton);
    // Stops just short of the two seconds that follow the spin; the next 0.2 s carries past them.
    s.w.Seconds(WheelScreen::kSpinSeconds + 1.9);
    EXPECT_FALSE(s.Active("/FortuneWheel/Canvas/WinPanel"));
    s.w.Seconds(0.2);
    EXPECT_TRUE(s.Active("/FortuneWheel/Canvas/WinPanel"));
    EXPECT_FALSE(s.wheel->spinning);
    s.Press("/FortuneWheel/Canvas/WinPanel/TryAgain");
    EXPECT_TRUE(s.wheel->spinning);
    // Five less the first spin and the one started by TryAgain.
    EXPECT_EQ(WheelScreen::Stored(FortuneWheel::kSpinsKey), 3);
}

TEST(FortuneWheel, PressingAgainDuringASpinTakesNothing) {
    WheelScreen s;
    PrefsManager::SetCoinsValue(1000);
    s.Open();
    s.wheel->onClickSpinNow();
    s.w.Seconds(1.0);
    s.wheel->onClickSpinNow();
    s.wheel->StartSpin();
    EXPECT_EQ(s.wheel->Coins(), 700);
    EXPECT_EQ(WheelScreen::Coins(), 700);
}

// The coin counter runs 1.5 s; a spin started before it ends switches the lights, which stops every
// routine on the wheel. The balance it counted to is stored all the same.
TEST(FortuneWheel, ACoinCounterCutShortStillStoresTheBalance) {
    WheelScreen s;
    // Both spins come from the stock, so no price is taken from the coins and the balance below is
    // the prize alone.
    cd::World::Current().Service<cd::PrefsStore>().SetInt(FortuneWheel::kSpinsKey, 2);
    s.Open([](FortuneWheel& wheel) { wheel.prizes.assign(10, "3000"); });
    s.SpinWithSeed(1);
    s.wheel->GiveReward();
    s.w.Seconds(0.5);
    // Half a second into the counter nothing has been stored yet.
    EXPECT_EQ(WheelScreen::Coins(), 0);
    EXPECT_TRUE(s.Active("/FortuneWheel/Canvas/CoinsAnim"));
    s.Press(kSpinButton);
    EXPECT_EQ(WheelScreen::Coins(), 3000);
    EXPECT_EQ(s.Text("/FortuneWheel/Canvas/Coins"), "3,000");
}

TEST(FortuneWheel, ASpinCutOffByLeavingTheScreenEndsWhenItComesBack) {
    WheelScreen s;
    cd::World::Current().Service<cd::PrefsStore>().SetInt(FortuneWheel::kSpinsKey, 1);
    s.Open([](FortuneWheel& wheel) { wheel.prizes.assign(10, "2000"); });
    s.Press(kSpinButton);
    s.w.Seconds(1.0);
    // Deactivating the object halts the spin part-way, and the ten seconds that follow pass
    // without the wheel; the wait for the win panel starts once it is active again.
    WheelScreen::Find("/FortuneWheel").SetActive(false);
    s.w.Seconds(10.0);
    WheelScreen::Find("/FortuneWheel").SetActive(true);
    s.w.Seconds(WheelScreen::kToWinPanel);
    EXPECT_TRUE(s.Active("/FortuneWheel/Canvas/WinPanel"));
    s.wheel->GiveReward();
    s.w.Seconds(WheelScreen::kCounterSeconds);
    EXPECT_EQ(WheelScreen::Coins(), 2000);
}

TEST(FortuneWheel, RingLightsSkipSevenSlots) {
    WheelScreen s;
    s.Open();
    ASSERT_EQ(s.wheel->lightCount(), 12);
    EXPECT_EQ(s.wheel->anglePerLight, 18.0f);  // 360 / 19 as integers
    // The ring has 19 slots for 12 lights and a gap of seven, slots 7 to 13. Light 7 therefore
    // sits in slot 14, turned by -14 * 18 = -252 degrees, so adding 252 back leaves a whole number
    // of turns.
    const int slots[12] = {0, 1, 2, 3, 4, 5, 6, 14, 15, 16, 17, 18};
    for (int i = 0; i < 12; ++i) {
        const float z = s.wheel->lightObjs[static_cast<size_t>(i)]->transform().localEulerAngles().z;
        EXPECT_NEAR(std::fmod(z + slots[i] * 18.0f, 360.0f), 0.0f, 1e-3) << "light " << i;
    }
    EXPECT_EQ(s.wheel->anglePerReward, 36.0f);
}

TEST(FortuneWheel, IdleLightsAlternateAndSpinningRunnersLightPairs) {
    WheelScreen s;
    cd::World::Current().Service<cd::PrefsStore>().SetInt(FortuneWheel::kSpinsKey, 1);
    s.Open();
    const auto lit = [&] {
        int on = 0;
        for (const auto& light : s.wheel->lightObjs) on += light->spRend->sprite.name == "wheel/dot_on";
        return on;
    };
    s.w.Seconds(0.25);
    EXPECT_EQ(lit(), 6);  // every other light
    s.Press(kSpinButton);
    EXPECT_EQ(lit(), 0);
    s.w.Seconds(0.07);
    EXPECT_EQ(lit(), 4);  // two runners on the ring of 12 (the third starts past its end)
}

TEST(FortuneWheel, PegsTickAsTheyPassThePointerAndPartsShowTheirPrizes) {
    WheelScreen s;
    cd::World::Current().Service<cd::PrefsStore>().SetInt(FortuneWheel::kSpinsKey, 1);
    s.Open();
    EXPECT_EQ(s.Text("/FortuneWheel/Wheel/Parts/Part3/Value"), "pan");
    EXPECT_EQ(s.Text("/FortuneWheel/Wheel/Parts/Part9/Value"), "150");
    s.Press(kSpinButton);
    int ticking = 0;
    for (int frame = 0; frame < 120; ++frame) {
        s.w.Frames(1);
        // Counts the players sounding in each frame, so one tick may count several times; the sum
        // shows just whether something sounded. Stepping frame by frame catches sounds that would
        // end between longer steps.
        for (const auto& source : s.wheel->audSource) ticking += source->isPlaying();
    }
    EXPECT_GT(ticking, 0);
}

TEST(FortuneWheel, TicksUseFivePlayersAndSkipWhenAllPlay) {
    WheelScreen s;
    s.Open();
    ASSERT_EQ(s.wheel->audSource.size(), 5u);
    for (int i = 0; i < 7; ++i) s.wheel->PlayHitClip();
    int playing = 0;
    for (const auto& source : s.wheel->audSource) playing += source->isPlaying();
    // The sixth and seventh calls found every player busy and added none.
    EXPECT_EQ(playing, 5);
}

TEST(FortuneWheel, CoinsAreShownWithGroupSeparators) {
    WheelScreen s;
    s.Open();
    EXPECT_EQ(s.wheel->GetValueFormated(0), "0");
    EXPECT_EQ(s.wheel->GetValueFormated(999), "999");
    EXPECT_EQ(s.wheel->GetValueFormated(1234567), "1,234,567");
    EXPECT_EQ(s.wheel->GetValueFormated(-4500), "-4,500");
    s.wheel->SetCoins(12000);
    EXPECT_EQ(s.Text("/FortuneWheel/Canvas/Coins"), "12,000");
}

TEST(FortuneWheel, WithoutAnAdFacadeTheVideoButtonsDoNothing) {
    WheelScreen s;
    s.w.world.DestroyImmediate(WheelScreen::Find("/Ads"));
    s.Open([](FortuneWheel& wheel) {
        wheel.coinsTurn = false;
        wheel.timedTurn = false;
    });
    // The press still asks for the free-spin video, but with no facade to show it no reward
    // arrives and the stock stays at 0.
    s.Press(kSpinButton);
    EXPECT_EQ(Data_VN::AdType, 17);
    EXPECT_EQ(WheelScreen::Stored(FortuneWheel::kSpinsKey), 0);
}

}  // namespace
