/*
 * Checks the command line parser through its two results: the options it fills in and the error
 * text it returns, which is empty on success. Good input is compared field by field, bad input by
 * a part of its message.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

using ::testing::HasSubstr;

// The options are thrown away; only the message matters to the callers.
std::string ErrorOf(const std::vector<std::string>& arguments) {
    AppOptions options;
    return CommandLine::Parse(arguments, options);
}

TEST(CommandLine, MonkeySeedAndEchoAreReadAndTheirMisusesNamed) {
    AppOptions options;
    // Covers both spellings, "--name value" and "--name=value". The seed is 2^32 - 1, the largest
    // that fits 32 unsigned bits.
    ASSERT_EQ(CommandLine::Parse({"--monkey", "7200", "--seed=4294967295", "--data-dir", "d"}, options), "");
    EXPECT_EQ(options.monkey, 7200.0);
    EXPECT_EQ(options.seed, 4294967295u);
    AppOptions script;
    ASSERT_EQ(CommandLine::Parse({"--script", "s.txt", "--echo"}, script), "");
    EXPECT_TRUE(script.echo);

    // The limits are tried just outside: seed 4294967296 is one too many, and 1e9 seconds is far
    // above a week's 604800.
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } bad[] = {
        {{"--monkey", "0"}, "--monkey needs a number of seconds above 0"},
        {{"--monkey", "soon"}, "--monkey needs a number of seconds above 0"},
        {{"--monkey", "1e9"}, "at most a week"},
        {{"--monkey", "10", "--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295"},
        {{"--monkey", "10", "--seed", "4294967296"}, "--seed needs a whole number"},
        {{"--seed", "3"}, "--seed is the seed of a --monkey run"},
        {{"--monkey", "10", "--script", "s.txt"}, "cannot be used with --script"},
        {{"--monkey", "10", "--screenshot", "a.png"}, "--screenshot needs the desktop player's window"},
        {{"--echo"}, "--echo prints the lines of a --script"},
        {{"--monkey", "10", "--monkey", "20"}, "--monkey is given twice"},
    };
    for (const auto& c : bad) EXPECT_THAT(ErrorOf(c.arguments), HasSubstr(c.error)) << c.arguments[0];
}

}  // namespace
