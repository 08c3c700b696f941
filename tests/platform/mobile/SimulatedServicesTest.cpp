/*
 * Checks how SimulatedServices puts its services into a world, what a world says when one is
 * absent, and how toasts and build information are reported. Installation follows object lifetime:
 * building a SimulatedServices installs its services, and destroying it brings back what was there
 * before. FindService gives null for an absent service, while Service throws.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/mobile/BuidRuntimeInfo.h"
#include "platform/mobile/SimulatedServices.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

TEST(SimulatedServices, AreInstalledWhileTheyLiveAndPutBackTheOnesBefore) {
    test::TestWorld w;
    EXPECT_EQ(w.world.FindService<AdsSdk>(), nullptr);
    {
        // The two scopes nest so that the inner set is destroyed first. Comparing addresses shows
        // which set is in force, as both hold services of the same types.
        SimulatedServices outer(w.world);
        {
            SimulatedServices inner(w.world);
            EXPECT_EQ(&w.world.Service<AdsSdk>(), &inner.ads());
            EXPECT_EQ(&w.world.Service<RemoteConfig>(), &inner.remoteConfig());
            EXPECT_EQ(&w.world.Service<ConsentSdk>(), &inner.consent());
            EXPECT_EQ(&w.world.Service<ReviewService>(), &inner.review());
            EXPECT_EQ(&w.world.Service<ToastNotice>(), &inner.toast());
        }
        EXPECT_EQ(&w.world.Service<AdsSdk>(), &outer.ads());
        EXPECT_EQ(&w.world.Service<ToastNotice>(), &outer.toast());
    }
    EXPECT_EQ(w.world.FindService<ToastNotice>(), nullptr);
}

TEST(SimulatedServices, AskingForAServiceNoneInstalledSaysWhichAndHow) {
    test::TestWorld w;
    // Each request is wrapped in a function so that it throws inside the try block below and not
    // while the table is built.
    const struct {
        std::function<void()> ask;
        const char* what;
    } cases[] = {
        {[&] { w.world.Service<AdsSdk>(); }, "no ads service is installed"},
        {[&] { w.world.Service<RemoteConfig>(); }, "no remote configuration service is installed"},
        {[&] { w.world.Service<ConsentSdk>(); }, "no consent service is installed"},
        {[&] { w.world.Service<ReviewService>(); }, "no review service is installed"},
        {[&] { w.world.Service<ToastNotice>(); }, "no toast service is installed"},
    };
    for (const auto& c : cases) {
        try {
            c.ask();
            // Records the failure without leaving the loop, so the remaining services are still
            // checked.
            ADD_FAILURE() << c.what << ": nothing thrown";
        } catch (const std::logic_error& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(c.what));
            EXPECT_THAT(error.what(), ::testing::HasSubstr("SimulatedServices installs one"));
        }
    }
}

TEST(SimulatedServices, ToastIsALogLineAndRemembered) {
    test::TestWorld w;
    SimulatedServices services(w.world);
    // The text starts with a space, which must be kept: the log line therefore has two spaces
    // after the colon. Asking through the world shows that it uses the same toast object as
    // services.
    w.world.Service<ToastNotice>().ShowShort(" No Video Ads Available");
    EXPECT_EQ(services.toast().lastToast(), " No Video Ads Available");
    EXPECT_TRUE(w.log->Contains("toast:  No Video Ads Available"));
}

TEST(BuidRuntimeInfo, HoldsThisBuildAndReportsAMissingResourceAtEachRequest) {
    test::TestWorld w;
    const BuidRuntimeInfo* info = BuidRuntimeInfo::Instance();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Version, CITYDRIVE_VERSION);
    EXPECT_GT(info->BuildId, 0);
    EXPECT_EQ(BuidRuntimeInfo::Instance(), info) << "loaded once and kept";

    // Removes the resource although an instance was already loaded, so the kept instance must not
    // be handed out any more.
    BuidRuntimeInfo::SetResource(std::nullopt);
    EXPECT_EQ(BuidRuntimeInfo::Instance(), nullptr);
    EXPECT_EQ(BuidRuntimeInfo::Instance(), nullptr);
    int errors = 0;
    // Compares level and full text, so other log lines do not count. Two requests must give two
    // errors: the absence is reported again and not remembered silently.
    for (const auto& line : w.log->Lines())
        if (line.level == LogLevel::Error && line.text ==
                                                 "You need create asset file before build from context menu "
                                                 "\"Assets/Create/Build runtime info settings\"")
            ++errors;
    EXPECT_EQ(errors, 2);
    // The resource is static state that outlives this test, so the real one is put back before the
    // end.
    BuidRuntimeInfo::ResetResource();
    ASSERT_NE(BuidRuntimeInfo::Instance(), nullptr);
    EXPECT_EQ(BuidRuntimeInfo::Instance()->Version, CITYDRIVE_VERSION);
}

}  // namespace
}  // namespace cd
