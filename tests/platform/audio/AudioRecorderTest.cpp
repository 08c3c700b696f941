/*
 * Numbers the recorded commands by voice, so that the first and last number of a batch show which
 * entries were kept and which were handed out.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioRecorder.h"

namespace cd {
namespace {

// A long headless run keeps the recent past only, and Take still hands out each entry once.
TEST(AudioRecorder, KeepsTheLatestEntriesAndTakesEachOnce) {
    AudioRecorder recorder;
    auto send = [&](uint32_t from, uint32_t to) {
        for (uint32_t voice = from; voice < to; ++voice)
            recorder.Send(AudioCommand::For(AudioCommand::Kind::Stop, voice), nullptr);
    };
    send(1, 11);
    EXPECT_EQ(recorder.Take().size(), 10u);
    const auto extra = static_cast<uint32_t>(AudioRecorder::kHistory);
    // This fills the history exactly, so the ten entries already taken must have dropped out,
    // leaving numbers 11 to 10 + extra.
    send(11, 11 + extra);
    const auto kept = recorder.entries();
    ASSERT_EQ(kept.size(), AudioRecorder::kHistory);
    EXPECT_EQ(kept.front().voice, 11u);
    EXPECT_EQ(kept.back().voice, 10u + extra);
    const auto taken = recorder.Take();
    ASSERT_EQ(taken.size(), AudioRecorder::kHistory);
    EXPECT_EQ(taken.front().voice, 11u);
    // Three more entries push past the limit again, and Take must return these three alone,
    // although older ones have been discarded since it first ran.
    send(11 + extra, 14 + extra);
    const auto latest = recorder.Take();
    ASSERT_EQ(latest.size(), 3u);
    EXPECT_EQ(latest.back().voice, 13u + extra);
}

}  // namespace
}  // namespace cd
