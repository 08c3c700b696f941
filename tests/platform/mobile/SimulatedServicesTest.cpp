#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/mobile/BuidRuntimeInfo.h"
#include "platform/mobile/SimulatedServices.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

TEST(SimulatedServices, AreCurrentWhileTheyLiveAndPutBackTheOnesBefore) {
    test::TestWorld w;
    EXPECT_THROW(AdsSdk::Current(), std::logic_error);
    {
        SimulatedServices outer;
        {
            SimulatedServices inner;
            EXPECT_EQ(&AdsSdk::Current(), &inner.ads());
            EXPECT_EQ(&RemoteConfig::Current(), &inner.remoteConfig());
            EXPECT_EQ(&ConsentSdk::Current(), &inner.consent());
            EXPECT_EQ(&ReviewService::Current(), &inner.review());
            EXPECT_EQ(&ToastNotice::Current(), &inner.toast());
        }
        EXPECT_EQ(&AdsSdk::Current(), &outer.ads());
        EXPECT_EQ(&ToastNotice::Current(), &outer.toast());
    }
    EXPECT_EQ(ToastNotice::CurrentOrNull(), nullptr);
}

TEST(SimulatedServices, ToastIsALogLineAndRemembered) {
    test::TestWorld w;
    SimulatedServices services;
    ToastNotice::Current().ShowShort(" No Video Ads Available");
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

    BuidRuntimeInfo::SetResource(std::nullopt);
    EXPECT_EQ(BuidRuntimeInfo::Instance(), nullptr);
    EXPECT_EQ(BuidRuntimeInfo::Instance(), nullptr);
    int errors = 0;
    for (const auto& line : w.log->Lines())
        if (line.level == LogLevel::Error && line.text ==
                                                 "You need create asset file before build from context menu "
                                                 "\"Assets/Create/Build runtime info settings\"")
            ++errors;
    EXPECT_EQ(errors, 2);
    BuidRuntimeInfo::ResetResource();
    ASSERT_NE(BuidRuntimeInfo::Instance(), nullptr);
    EXPECT_EQ(BuidRuntimeInfo::Instance()->Version, CITYDRIVE_VERSION);
}

}  // namespace
}  // namespace cd
