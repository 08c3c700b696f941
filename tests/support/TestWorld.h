#pragma once

#include <memory>

#include "platform/device/Device.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/MemoryLogSink.h"
#include "platform/runtime/VirtualClock.h"
#include "platform/runtime/World.h"

namespace cd::test {

// A headless world on a virtual clock (1/60 s a frame) with an in-memory settings store and the
// log captured. Every service lives in the world, so a test starts from fresh ones (a fresh
// device, no ads service, ...) and leaves nothing behind; Install and Remove put services in and
// take them out for the rest of the test.
struct TestWorld {
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::shared_ptr<PrefsStore> prefs = PrefsStore::InMemory();
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    World world{clock};

    TestWorld() {
        world.InstallService<PrefsStore>(prefs);
        Log::AddSink(log);
        Log::SetStderrEnabled(false);
    }
    ~TestWorld() {
        Log::RemoveSink(log);
        Log::SetStderrEnabled(true);
    }

    // Installs `service` as the world's Service (replacing the one before) and gives it back.
    template <class Service, class Impl>
    Impl& Install(std::shared_ptr<Impl> service) {
        world.InstallService<Service>(service);
        return *service;
    }
    template <class Service>
    void Remove() {
        world.RemoveService<Service>();
    }

    Device& device() { return world.Service<Device>(); }

    void Frames(int count) { world.RunFrames(count); }
    void Seconds(double seconds) { world.RunFor(seconds); }
};

}  // namespace cd::test
