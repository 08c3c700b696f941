/*
 * Registers two small component types by name and drives them as text: operations are looked up
 * and called with string arguments, and fields are parsed and printed. The derived type lists a
 * mixin before its reflected base, so a call that starts from a Component pointer must land on the
 * right subobject. The first test covers operations, directly and through Invoke; the second
 * covers fields, including those inherited from the base.
 */
#include <gtest/gtest.h>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/TypeBuilder.h"
#include "support/TestWorld.h"

namespace {

// The values jump from 0 to 4, so code that confused a name's position in the list with its value
// would set the wrong mood for "Angry".
enum class ReflectionTestMood { Calm = 0, Angry = 4 };

class ReflectionTestBase : public cd::MonoBehaviour {
  public:
    int bumps = 0;
    void Bump() { ++bumps; }
    int Add(int a, int b) const { return a + b + bumps; }
};

// Something ahead of the behaviour in the layout, so the base does not start where the object does.
struct ReflectionTestMixin {
    virtual ~ReflectionTestMixin() = default;
    double padding = 1.5;
};

class ReflectionTestDerived : public ReflectionTestMixin, public ReflectionTestBase {
  public:
    ReflectionTestMood mood = ReflectionTestMood::Calm;
    float speed = 0.3f;
};

}  // namespace

CD_REFLECT(ReflectionTestBase) {
    type.Field("bumps", &ReflectionTestBase::bumps)
        .Op("Bump", &ReflectionTestBase::Bump)
        .Op("Add", &ReflectionTestBase::Add);
}
CD_REFLECT(ReflectionTestDerived) {
    type.Base<ReflectionTestBase>()
        .Field("mood", &ReflectionTestDerived::mood)
        .Field("speed", &ReflectionTestDerived::speed);
}
[[maybe_unused]] static const bool moodNamed = [] {
    cd::EnumNames<ReflectionTestMood>::Register(
        {{"Calm", ReflectionTestMood::Calm}, {"Angry", ReflectionTestMood::Angry}});
    return true;
}();

namespace cd {
namespace {

TEST(Reflection, BaseOperationsAndFieldsWorkOnADerivedComponentWhateverItsLayout) {
    test::TestWorld w;
    auto& derived = GameObject::Create("D").AddComponent<ReflectionTestDerived>();
    const OperationInfo* bump = Reflection::FindOperation(derived, "Bump");
    ASSERT_NE(bump, nullptr);
    // The caller hands over a Component pointer, not the derived one. A wrong offset on the way to
    // bumps could write into the mixin, which is why padding is checked afterwards.
    bump->Call(static_cast<Component*>(&derived), {});
    bump->Call(static_cast<Component*>(&derived), {});
    EXPECT_EQ(derived.bumps, 2);
    EXPECT_EQ(derived.padding, 1.5);
    // Two bumps have run by now, so 3 + 4 + 2 gives 9.
    EXPECT_EQ(Reflection::FindOperation(derived, "Add")->Call(static_cast<Component*>(&derived), {"3", "4"}),
              "9");
    EXPECT_THROW(Reflection::FindOperation(derived, "Add")->Call(static_cast<Component*>(&derived), {"3"}),
                 FieldError);

    // Invoke by name reaches the base's operation the same way.
    derived.Invoke("Bump", 0.5f);
    // 0.6 s passes the 0.5 s delay once, taking bumps from 2 to 3.
    w.Seconds(0.6);
    EXPECT_EQ(derived.bumps, 3);
}

TEST(Reflection, FieldsParseAndPrintAsTheConsoleShowsThem) {
    test::TestWorld w;
    auto& derived = GameObject::Create("D").AddComponent<ReflectionTestDerived>();
    const TypeInfo* type = Reflection::Find("ReflectionTestDerived");
    ASSERT_NE(type, nullptr);
    WorldRefResolver resolver;
    auto* self = type->cast(&derived);
    EXPECT_EQ(type->FindField("speed")->print(self), "0.3");
    EXPECT_EQ(type->FindField("mood")->print(self), "Calm");
    type->FindField("mood")->parse(self, "Angry", resolver);
    EXPECT_EQ(derived.mood, ReflectionTestMood::Angry);
    type->FindField("mood")->parse(self, "0", resolver);
    EXPECT_EQ(derived.mood, ReflectionTestMood::Calm);
    EXPECT_THROW(type->FindField("mood")->parse(self, "Sleepy", resolver), FieldError);
    ASSERT_NE(type->FindField("bumps"), nullptr) << "fields of the base are found too";
    EXPECT_EQ(type->AllFields().size(), 3u);
}

}  // namespace
}  // namespace cd
