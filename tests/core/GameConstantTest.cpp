#include <gtest/gtest.h>

#include "core/GameConstant.h"
#include "platform/runtime/LayerMask.h"

namespace {

TEST(GameConstantTest, DefaultLayerIsLookedUpOnceByName) {
    EXPECT_EQ(GameConstant::Layer_Default(), 0);

    // Renaming layers later does not move it.
    cd::LayerMask::SetLayerName(0, "Renamed");
    EXPECT_EQ(GameConstant::Layer_Default(), 0);
    cd::LayerMask::ResetLayerNames();
}

}  // namespace
