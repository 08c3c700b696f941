/*
 * Submits typed lines to a console window and checks the lines and history it keeps. The console
 * is built on the window's own output stream and then attached, so that Submit can run a command
 * and record its output after the command line.
 */
#include <gtest/gtest.h>

#include "platform/backend/sdl/ConsoleWindow.h"
#include "platform/console/Console.h"
#include "platform/runtime/GameObject.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

using Kind = ConsoleWindow::Line::Kind;

TEST(ConsoleWindowTest, ShowsEachCommandWithWhatItPrintedOrWhyItFailed) {
    test::TestWorld w;
    ConsoleWindow window;
    Console console(w.world, window.output());
    window.Attach(console);
    GameObject::Create("Lamp");
    window.Submit("active /Lamp  ");
    // Blank input adds neither a line nor a history entry, hence four lines and two entries below.
    window.Submit("   ");
    window.Submit("frobnicate");
    ASSERT_EQ(window.lines().size(), 4u);
    EXPECT_EQ(window.lines()[0].kind, Kind::Command);
    EXPECT_EQ(window.lines()[0].text, "> active /Lamp");
    EXPECT_EQ(window.lines()[1].kind, Kind::Output);
    EXPECT_EQ(window.lines()[1].text, "/Lamp active = true");
    EXPECT_EQ(window.lines()[2].text, "> frobnicate");
    EXPECT_EQ(window.lines()[3].kind, Kind::Error);
    EXPECT_NE(window.lines()[3].text.find("frobnicate"), std::string::npos);
    EXPECT_EQ(window.history(), (std::vector<std::string>{"active /Lamp", "frobnicate"}));
}

TEST(ConsoleWindowTest, KeepsOnlyTheNewestLines) {
    test::TestWorld w;
    ConsoleWindow window(3);
    Console console(w.world, window.output());
    window.Attach(console);
    // Each submission adds its command and its output, so three of six lines remain, the last an
    // output.
    for (int i = 0; i < 3; ++i) window.Submit("timescale");
    ASSERT_EQ(window.lines().size(), 3u);
    EXPECT_EQ(window.lines().back().text, "timescale = 1");
}

}  // namespace
}  // namespace cd
