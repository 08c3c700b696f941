#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "platform/runtime/Log.h"
#include "platform/runtime/VirtualClock.h"
#include "platform/runtime/World.h"
#include "support/TempFolder.h"

namespace cd::fuzz {

// What every fuzz target shares: a quiet log (a message per input would drown the fuzzer's own
// output) and a folder for the inputs that must be files. Settings live in each FuzzWorld (an
// in-memory store, made on first use).
struct FuzzSetup {
    test::TempFolder folder{"citydrive-fuzz"};

    FuzzSetup() { Log::SetStderrEnabled(false); }

    std::filesystem::path WriteFile(const std::string& name, const uint8_t* data, size_t size) const {
        const auto file = folder.path / name;
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return file;
    }
};

// A fresh headless world for one input, so that nothing one input built is there for the next.
struct FuzzWorld {
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    World world{clock};
};

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace cd::fuzz
