#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/console/Console.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "support/TestWorld.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace cd {
namespace {

using ::testing::HasSubstr;

// The automation console reaches the UI as a player would: a press no tap could make is refused,
// and values set from the console are kept in range as the controls keep them.
TEST(UiConsoleTest, PressAndSetGoThroughTheControlsOwnRules) {
    test::TestWorld w;
    std::ostringstream out;
    Console console{w.world, out};
    GameObject& canvas = test::Ui::MakeCanvas("Canvas");
    GameObject& dialog = test::Ui::MakeFill("Dialog", canvas);
    auto& group = dialog.AddComponent<CanvasGroup>();
    int presses = 0;
    test::Ui::MakeButton("Ok", dialog, {0, 0}, {100, 50}).AddListener([&] { ++presses; });
    GameObject& bar = test::Ui::MakeBox("Volume", canvas, {0, -200}, {400, 40});
    bar.AddComponent<Slider>().maxValue = 10;

    EXPECT_TRUE(console.RunLine("press /Canvas/Dialog/Ok").ok);
    group.interactable = false;
    const auto refused = console.RunLine("press /Canvas/Dialog/Ok");
    EXPECT_FALSE(refused.ok);
    EXPECT_THAT(refused.error, HasSubstr("its Button is not interactable (a CanvasGroup above it)"));
    EXPECT_EQ(presses, 1);

    for (const char* line : {"set /Canvas/Volume Slider.value 12", "get /Canvas/Volume Slider.value"}) {
        const auto result = console.RunLine(line);
        EXPECT_TRUE(result.ok) << line << ": " << result.error;
    }
    EXPECT_EQ(out.str(), "/Canvas/Volume Slider.value = 10\n");
}

}  // namespace
}  // namespace cd
