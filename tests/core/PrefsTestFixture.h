#pragma once

#include <gtest/gtest.h>

#include "platform/prefs/PrefsStore.h"
#include "support/TestWorld.h"

// Gives each test a world with a fresh in-memory store, and leaves none behind.
class PrefsTestFixture : public ::testing::Test {
  protected:
    cd::PrefsStore& store() { return *w.prefs; }

    cd::test::TestWorld w;
};
