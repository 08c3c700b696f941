/*
 * Feeds JSON text and files to `ServicesConfig` and checks the settings that come out together
 * with the messages logged on the way. A bad value costs only itself and leaves the default in
 * place, while text that is not JSON gives the defaults. The log is part of the result: a correct
 * configuration and a missing file add nothing above Info, and bad entries are named by their
 * dotted path, with long input cut short.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/mobile/ServicesConfig.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

using ::testing::HasSubstr;

// Leaves Info lines out, so an empty result means that nothing was complained about.
std::vector<std::string> Messages(const MemoryLogSink& log) {
    std::vector<std::string> texts;
    for (const auto& line : log.Lines())
        if (line.level != LogLevel::Info) texts.push_back(line.text);
    return texts;
}

TEST(ServicesConfig, ReadsEveryService) {
    test::TestWorld w;
    const auto config = ServicesConfig::Parse(R"({
        "ads": { "reward-before-close": false, "close-by-itself": false, "policy-gap-seconds": 8, "seed": 7,
                 "adapters": { "cd.ads.core": false, "ExampleClass": true },
                 "interstitial": { "fill": 0.5, "latency-ms": 50, "fail-show": true, "show-seconds": 2, "expiry-hours": 0.5 },
                 "medium-banner": { "fill": 0 } },
        "remote": { "values": { "ADSSwitch": false, "AdFrequencyTime": 20, "Name": "x" }, "latency-ms": 10,
                    "throttle-fetches": 2, "throttle-window-seconds": 60 },
        "consent": { "required": false, "latency-ms": 5, "wait-for-player": true },
        "review": { "latency-ms": 7, "wait-for-player": true }
    })",
                                              "services.json");
    // Also shows that every key above is known, since an unknown one would be logged.
    EXPECT_THAT(Messages(*w.log), ::testing::IsEmpty());
    const auto& interstitial = config.ads[AdFormat::Interstitial];
    EXPECT_DOUBLE_EQ(interstitial.fillRate, 0.5);
    EXPECT_EQ(interstitial.latencyMs, 50);
    EXPECT_TRUE(interstitial.failShow);
    EXPECT_DOUBLE_EQ(interstitial.showSeconds, 2.0);
    EXPECT_DOUBLE_EQ(interstitial.expiryHours, 0.5);
    EXPECT_DOUBLE_EQ(config.ads[AdFormat::MediumBanner].fillRate, 0.0);
    EXPECT_FALSE(config.ads.rewardBeforeClose);
    EXPECT_FALSE(config.ads.closeByItself);
    EXPECT_DOUBLE_EQ(config.ads.policyGapSeconds, 8.0);
    EXPECT_EQ(config.ads.seed, 7u);
    // Adapter flags become states: true is Ready, false is NotReady. The second lookup goes by the
    // constant, so "cd.ads.core" has to be its value.
    EXPECT_EQ(config.ads.adapters.at("ExampleClass").initializationState, AdapterStatus::State::Ready);
    EXPECT_EQ(config.ads.adapters.at(AdsSdk::kCoreAdapter).initializationState,
              AdapterStatus::State::NotReady);
    // Server values are held as text: false becomes "false", 20 becomes "20", and a string loses
    // its quotes.
    EXPECT_EQ(config.remote.serverValues,
              (std::map<std::string, std::string>{
                  {"ADSSwitch", "false"}, {"AdFrequencyTime", "20"}, {"Name", "x"}}));
    EXPECT_EQ(config.remote.fetchLatencyMs, 10);
    EXPECT_EQ(config.remote.throttleFetches, 2);
    EXPECT_DOUBLE_EQ(config.remote.throttleWindowSeconds, 60.0);
    EXPECT_FALSE(config.consent.required);
    EXPECT_EQ(config.consent.latencyMs, 5);
    EXPECT_EQ(config.review.latencyMs, 7);
    EXPECT_TRUE(config.consent.waitForPlayer);
    EXPECT_TRUE(config.review.waitForPlayer);
}

TEST(ServicesConfig, BadValuesAreNamedAndKeepTheirDefaults) {
    test::TestWorld w;
    // An untouched instance to compare with, so the test need not repeat the default numbers.
    const ServicesConfig defaults;
    const auto config = ServicesConfig::Parse(R"({
        "ads": { "interstitial": { "fill": 1.5, "latency-ms": "fast", "colour": 1 },
                 "banner": { "show-seconds": 3 }, "popup": {}, "adapters": { "cd.ads.core": "yes" } },
        "remote": { "values": { "List": [1], "Kept": 3 } },
        "consent": true,
        "shop": {}
    })",
                                              "services.json");
    EXPECT_DOUBLE_EQ(config.ads[AdFormat::Interstitial].fillRate,
                     defaults.ads[AdFormat::Interstitial].fillRate);
    EXPECT_EQ(config.ads[AdFormat::Interstitial].latencyMs, defaults.ads[AdFormat::Interstitial].latencyMs);
    // "yes" is a string, not a boolean, so the entry is ignored and the core adapter stays Ready.
    EXPECT_EQ(config.ads.adapters.at(AdsSdk::kCoreAdapter).initializationState, AdapterStatus::State::Ready);
    // The list is dropped while its neighbour "Kept" is still taken.
    EXPECT_EQ(config.remote.serverValues, (std::map<std::string, std::string>{{"Kept", "3"}}));
    EXPECT_EQ(config.consent.required, defaults.consent.required);
    // Nine messages, in whatever order. `show-seconds` is accepted for an interstitial but unknown
    // for a banner, so the known keys depend on the format.
    EXPECT_THAT(Messages(*w.log),
                ::testing::UnorderedElementsAre(
                    HasSubstr("ads.interstitial.fill: expected a number from 0 to 1"),
                    HasSubstr("ads.interstitial.latency-ms: expected a whole number"),
                    HasSubstr("ads.interstitial.colour: unknown key"),
                    HasSubstr("ads.banner.show-seconds: unknown key"), HasSubstr("ads.popup: unknown key"),
                    HasSubstr("ads.adapters.cd.ads.core: expected true"),
                    HasSubstr("remote.values.List: expected a boolean"),
                    HasSubstr("consent: expected an object"), HasSubstr("shop: unknown key")));
}

TEST(ServicesConfig, AFileThatIsNotJsonOrMissingGivesTheDefaults) {
    test::TestWorld w;
    const ServicesConfig defaults;
    const auto dir = std::filesystem::temp_directory_path() / "citydrive-services-config-test";
    std::filesystem::create_directories(dir);
    const auto file = dir / ServicesConfig::kFileName;
    // Cut off in the middle of the object. The temporary stream closes at the end of the
    // statement, so `Load` finds the text in the file.
    std::ofstream(file) << "{ \"ads\": ";
    EXPECT_EQ(ServicesConfig::Load(file).remote.fetchLatencyMs, defaults.remote.fetchLatencyMs);
    EXPECT_THAT(Messages(*w.log), ::testing::ElementsAre(HasSubstr("is not valid JSON")));
    std::filesystem::remove_all(dir);
    // The folder is gone, so the same path is now missing. The count stays at 1, the message from
    // the broken file above.
    EXPECT_EQ(ServicesConfig::Load(file).consent.required, defaults.consent.required);
    EXPECT_EQ(Messages(*w.log).size(), 1u) << "a missing file is no error";
}

TEST(ServicesConfig, DeepOrHugeValuesGiveTheDefaultsWithAShortMessage) {
    test::TestWorld w;
    const ServicesConfig defaults;
    // The opening `{"ads": ` takes 8 columns and its object is level 1, so 255 brackets reach
    // level 256 in column 263. The next one, in column 264, is the level too many that the
    // expected message points at.
    const std::string deep = R"({"ads": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_EQ(ServicesConfig::Parse(deep, "services.json").ads.seed, defaults.ads.seed);
    const std::string longKey(100000, 'k');
    std::string ones;
    for (int i = 0; i < 1000; ++i) ones += "1,";
    // The seed is the largest 64-bit unsigned number: the parser can hold it, but it is over the
    // limit of 4294967295, so that key alone is refused and the rest is still checked.
    ServicesConfig::Parse(R"({"ads": {"seed": 18446744073709551615, ")" + longKey +
                              R"(": 1, "interstitial": )" + R"({"latency-ms": 1e300}}, "consent": [)" + ones +
                              "1]}",
                          "services.json");
    // A thousand digits overflow in the parser itself, so here the whole text is refused as JSON
    // rather than one key.
    ServicesConfig::Parse(R"({"ads": {"seed": )" + std::string(1000, '1') + "}}", "services.json");
    const auto messages = Messages(*w.log);
    // One message from the first call, four from the second and one from the third, in that order.
    // The long key is cut to 37 characters and three dots, and so is the list: "[" and 36
    // characters of `ones`.
    EXPECT_THAT(messages,
                ::testing::ElementsAre(
                    HasSubstr("services: services.json is not valid JSON (parse error at line 1, column 264: "
                              "lists and objects nest deeper than 256 levels"),
                    HasSubstr("ads.seed: expected a whole number from 0 to 4294967295, got "
                              "18446744073709551615; keeping"),
                    HasSubstr("ads.interstitial.latency-ms: expected a whole number from 0 to 600000, got "
                              "1e+300; keeping"),
                    HasSubstr("ads." + std::string(37, 'k') + "...: unknown key"),
                    HasSubstr("consent: expected an object, got [" + ones.substr(0, 36) + "..."),
                    HasSubstr("services.json is not valid JSON (number overflow parsing '1111")));
    // The bound must hold however long the input was; the deep text alone has over 200000
    // characters.
    for (const auto& message : messages) EXPECT_LT(message.size(), 300u) << message.substr(0, 300);
}

}  // namespace
}  // namespace cd
