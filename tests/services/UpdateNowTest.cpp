#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "services/UpdateNow.h"
#include "support/TestWorld.h"

namespace {

TEST(UpdateNow, TheButtonOpensTheGamesOwnStorePage) {
    cd::test::TestWorld w;
    auto& button = cd::GameObject::Create("UpdateButton").AddComponent<UpdateNow>();
    w.Frames(1);
    button.UpdateButtonClick();
    EXPECT_EQ(w.device().lastOpenedURL(), "market://details?id=com.citydrive.game");
}

}  // namespace
