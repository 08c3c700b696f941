/*
 * Checks the table that links layer numbers 0 to 31 with names, and the bit masks made from them.
 * Names set in one test live in static state, so the fixture restores the built-in ones after each
 * test. Lookups of unknown names report -1 or add no bit, while layer numbers out of range throw.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>

#include "platform/runtime/LayerMask.h"

namespace {

using cd::LayerMask;

class LayerMaskTest : public ::testing::Test {
  protected:
    void TearDown() override { LayerMask::ResetLayerNames(); }
};

TEST_F(LayerMaskTest, BuiltInNamesBothWays) {
    struct Case {
        int layer;
        const char* name;
    };
    for (const Case c : {Case{0, "Default"}, Case{1, "TransparentFX"}, Case{2, "Ignore Raycast"},
                         Case{4, "Water"}, Case{5, "UI"}, Case{3, ""}, Case{6, ""}, Case{31, ""}}) {
        SCOPED_TRACE(c.layer);
        EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
        // Unnamed layers give an empty string, and looking that up finds nothing, so the way back
        // is only checked for real names.
        if (*c.name) {
            EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer);
        }
    }
}

TEST_F(LayerMaskTest, UnknownNamesFindNothing) {
    // Matching is exact: a different case or a trailing space is a different name.
    for (const char* name : {"", "default", "Road", "Default "}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LayerMask::NameToLayer(name), -1);
    }
    EXPECT_EQ(LayerMask::GetMask({"Nope", ""}), 0);
}

TEST_F(LayerMaskTest, NamedLayersMakeMasks) {
    LayerMask::SetLayerName(8, "Road");
    LayerMask::SetLayerName(31, "Top");
    EXPECT_EQ(LayerMask::NameToLayer("Road"), 8);
    EXPECT_EQ(LayerMask::GetMask({"Default", "Road", "Nope"}), (1 << 0) | (1 << 8));
    // Layer 31 is the sign bit of a 32-bit int, so its mask is INT_MIN, a negative value that
    // still counts as one set layer.
    EXPECT_EQ(LayerMask::GetMask({"Top"}), INT_MIN);

    const LayerMask mask = LayerMask::GetMask({"Water", "Top"});
    EXPECT_TRUE(mask.Contains(4));
    EXPECT_TRUE(mask.Contains(31));
    EXPECT_FALSE(mask.Contains(0));
    EXPECT_FALSE(mask.Contains(30));

    // An empty name clears the slot, and the old name is no longer found.
    LayerMask::SetLayerName(8, "");
    EXPECT_EQ(LayerMask::NameToLayer("Road"), -1);
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Top"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
}

TEST_F(LayerMaskTest, OutOfRangeLayersAreRejected) {
    // All 32 bits are set, so the Contains calls below can only fail because of the layer number.
    const LayerMask all(-1);
    const std::function<void()> calls[] = {
        [] { LayerMask::SetLayerName(32, "X"); }, [] { LayerMask::SetLayerName(-1, "X"); },
        [] { (void)LayerMask::LayerToName(32); }, [&] { (void)all.Contains(-1); },
        [&] { (void)all.Contains(32); },
    };
    for (const auto& call : calls) {
        // Caught by hand so that the message can be checked as well as the exception type.
        try {
            call();
            ADD_FAILURE() << "expected std::out_of_range";
        } catch (const std::out_of_range& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr("outside 0..31"));
        }
    }
    // The rejected SetLayerName calls must not have stored the name anywhere.
    EXPECT_EQ(LayerMask::NameToLayer("X"), -1);
}

}  // namespace
