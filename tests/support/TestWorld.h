#pragma once

#include <memory>

#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/MemoryLogSink.h"
#include "platform/runtime/VirtualClock.h"
#include "platform/runtime/World.h"

namespace cd::test {

// A headless world on a virtual clock (1/60 s a frame) with an in-memory settings store and the
// log captured.
struct TestWorld {
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    World world{clock};

    TestWorld() {
        PrefsStore::SetCurrent(prefs.get());
        Log::AddSink(log);
        Log::SetStderrEnabled(false);
    }
    ~TestWorld() {
        Log::RemoveSink(log);
        Log::SetStderrEnabled(true);
        PrefsStore::SetCurrent(nullptr);
    }

    void Frames(int count) { world.RunFrames(count); }
    void Seconds(double seconds) { world.RunFor(seconds); }
};

}  // namespace cd::test
