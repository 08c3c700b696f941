#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/prefs/PrefsStore.h"

// Gives each test a fresh in-memory store as the current one, and leaves none behind.
class PrefsTestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = cd::PrefsStore::InMemory();
        cd::PrefsStore::SetCurrent(store_.get());
    }
    void TearDown() override { cd::PrefsStore::SetCurrent(nullptr); }

    cd::PrefsStore& store() { return *store_; }

private:
    std::unique_ptr<cd::PrefsStore> store_;
};
