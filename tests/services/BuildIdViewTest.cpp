/*
 * Checks that the build label is filled from the build info resource when its object is shown,
 * stays untouched when there is no resource, and gets a placeholder from Reset(). The resource is
 * shared by the whole process, so a test sets it before showing the label and the fixture puts it
 * back afterwards.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/mobile/BuidRuntimeInfo.h"
#include "platform/ui/Text.h"
#include "services/BuildIdView.h"
#include "support/TestWorld.h"

namespace {

class BuildIdViewTest : public ::testing::Test {
  protected:
    ~BuildIdViewTest() override { cd::BuidRuntimeInfo::ResetResource(); }

    // A label with the view beside it, hidden until the test shows it.
    BuildInfoUtility::BuildIdView& MakeView() {
        auto& object = cd::GameObject::Create("BuildId");
        object.SetActive(false);
        // The starting text lets a test tell a label that was left alone from one that was
        // written.
        object.AddComponent<cd::Text>().text = "old";
        auto& view = object.AddComponent<BuildInfoUtility::BuildIdView>();
        view._text = object.GetComponent<cd::Text>();
        return view;
    }

    cd::test::TestWorld w;
};

TEST_F(BuildIdViewTest, TheLabelShowsTheBuildNumberOfTheResource) {
    cd::BuidRuntimeInfo::SetResource(cd::BuidRuntimeInfo{"1.2.3", 10203});
    auto& view = MakeView();
    view.gameObject().SetActive(true);
    EXPECT_EQ(view._text->text, "Build ID: 10203");
}

TEST_F(BuildIdViewTest, WithoutTheResourceTheLabelIsLeftAlone) {
    cd::BuidRuntimeInfo::SetResource(std::nullopt);
    auto& view = MakeView();
    view.gameObject().SetActive(true);
    EXPECT_EQ(view._text->text, "old");
}

TEST_F(BuildIdViewTest, ResetTakesTheLabelOfItsObjectAndShowsAPlaceholder) {
    auto& object = cd::GameObject::Create("BuildId");
    object.SetActive(false);  // as in the editor, where nothing runs
    auto& label = object.AddComponent<cd::Text>();
    auto& view = object.AddComponent<BuildInfoUtility::BuildIdView>();
    // Nothing has set _text here, so Reset() must find the Text on its own object.
    view.Reset();
    EXPECT_EQ(view._text.get(), &label);
    EXPECT_EQ(label.text, "Build ID: ***");
}

}  // namespace
