/*
 * Parses the command line, plays in a window or runs headless, and returns the chosen runner's
 * status as the exit code. A bad option prints the usage to standard error, a request for help
 * prints it to standard output.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DesktopPlayer.h"
#include "app/HeadlessRunner.h"

int main(int argc, char** argv) {
    AppOptions options;
    const std::string error = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), options);
    if (!error.empty()) {
        std::cerr << "citydrive: " << error << "\n\n" << CommandLine::Usage();
        return HeadlessRunner::kUsage;
    }
    if (options.help) {
        std::cout << CommandLine::Usage();
        return HeadlessRunner::kSuccess;
    }
    // Scenario scripts and the monkey run on the virtual clock, so they always run headless.
    if (!options.headless && !options.script && !options.monkey) {
        std::string why;
        const int status = DesktopPlayer::Run(options, std::cout, std::cerr, why);
        // Only a missing display falls through to the headless run; any other status of the window
        // run is final.
        if (status != DesktopPlayer::kNoDisplay) return status;
        // A screenshot cannot be had headless, so this ends in failure instead of running on
        // without it.
        if (options.screenshot) {
            std::cerr << "citydrive: " << why << "; --screenshot needs a window" << std::endl;
            return HeadlessRunner::kFailure;
        }
        std::cerr << "citydrive: " << why << "; running headless instead" << std::endl;
    }
    return HeadlessRunner::Run(options, std::cout, std::cerr);
}
