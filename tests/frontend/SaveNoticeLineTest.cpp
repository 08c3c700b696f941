/*
 * Checks a text line that warns the player while the installed prefs store cannot save and is
 * empty while it can. One test swaps stores under a living line and steps a frame before each
 * comparison; the other builds the real menu scene and finds the line by its path. Both take their
 * failing store from one helper, whose reason text returns inside the expected notice.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "frontend/SaveNoticeLine.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneFile.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace {

// A store that plays on values it cannot save, as after a read-only or locked save file.
std::unique_ptr<cd::PrefsStore> NotSaving() {
    return std::make_unique<cd::MemoryPrefsStore>(std::vector<cd::MemoryPrefsStore::Row>{},
                                                  "the save file is read-only");
}

constexpr const char* kNotice = "Progress is not being saved: the save file is read-only.";

TEST(SaveNoticeLine, SaysWhileProgressIsNotSavedAndFollowsTheStore) {
    cd::test::TestWorld w;
    auto& object = cd::GameObject::Create("SaveNotice");
    // Inactive while it is put together, so the line does not start before its label is assigned.
    object.SetActive(false);
    object.AddComponent<cd::Text>().text = "placeholder";
    auto& line = object.AddComponent<SaveNoticeLine>();
    line.label = object.GetComponent<cd::Text>();
    object.SetActive(true);
    w.Frames(1);
    EXPECT_EQ(line.label->text, "");  // saving works: nothing to say

    std::shared_ptr<cd::PrefsStore> notSaving = NotSaving();
    w.Install<cd::PrefsStore>(notSaving);
    w.Frames(1);
    EXPECT_EQ(line.label->text, kNotice);

    // Going back to the working store shows that the notice is also cleared.
    w.Install<cd::PrefsStore>(w.prefs);
    w.Frames(1);
    EXPECT_EQ(line.label->text, "");
}

TEST(SaveNoticeLine, TheMenuShowsIt) {
    cd::test::TestWorld w;
    std::shared_ptr<cd::PrefsStore> notSaving = NotSaving();
    w.Install<cd::PrefsStore>(notSaving);
    cd::SceneFile::Build(std::filesystem::path(CITYDRIVE_TEST_DIR) / ".." / "scenes" / "MenuScene_VN.json");
    w.Frames(1);
    auto line = cd::GameObject::Find("/Menu/SaveNotice");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetComponent<cd::Text>()->text, kNotice);
}

}  // namespace
