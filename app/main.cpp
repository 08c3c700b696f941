#include <iostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "HeadlessRunner.h"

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
    if (!options.headless)
        std::cerr << "citydrive: this build has no desktop player yet; running headless instead" << std::endl;
    return HeadlessRunner::Run(options, std::cout, std::cerr);
}
