/*
 * Runs script commands against live objects and registered types. `call`, `set` and `get` each
 * have two forms: with a path they act on a component, without one on a static member.
 * ConsoleTarget resolves most names first and throws on a miss; reflection then turns the argument
 * text into values and results back into text. Conversion errors are reported as bad arguments,
 * and whatever is printed becomes available to `expect`.
 */
#include "platform/console/ObjectCommands.h"

#include "platform/console/Console.h"
#include "platform/console/ConsoleError.h"
#include "platform/console/ConsoleTarget.h"
#include "platform/runtime/FieldError.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace cd {

namespace {

// Argument and value errors come back from reflection as FieldErrors; they are bad arguments.
template <class Action>
auto WithArgumentErrors(const CommandArgs& args, const std::string& what, Action action) {
    // `return action()` works for actions with and without a result, and Fail throws, so nothing
    // follows the catch. Any FieldError raised while the action runs is reported this way, even
    // one from inside the called operation; other exceptions pass through unchanged.
    try {
        return action();
    } catch (const FieldError& error) {
        args.Fail(what + ": " + error.what());
    }
}

// An operation without a result prints nothing, so a following `expect` still sees the line an
// earlier command printed.
void PrintResult(Console& console, const std::string& member, const std::optional<std::string>& result) {
    if (result) console.Print(member + " = " + *result);
}

void CallStatic(Console& console, const CommandArgs& args) {
    const auto member = ConsoleTarget::SplitMember(args[0]);
    const TypeInfo& type = ConsoleTarget::FindType(member.type);
    const OperationInfo& operation = ConsoleTarget::FindStaticOperation(type, member.member);
    WorldRefResolver resolver;
    // There is no object, hence the null self. Arguments start after the member name: in `call
    // Shop.Buy 3`, `From(1)` holds just `3`.
    auto result = WithArgumentErrors(
        args, args[0], [&] { return operation.Call(static_cast<void*>(nullptr), args.From(1), &resolver); });
    PrintResult(console, args[0], result);
}

// Call has checked for one word only, while this form needs both a path and a member. The type is
// resolved before the object, so a misspelt type is reported first even if the path is wrong too.
void CallOnComponent(Console& console, const CommandArgs& args) {
    args.ExpectAtLeast(2);
    const auto member = ConsoleTarget::SplitMember(args[1]);
    const TypeInfo& type = ConsoleTarget::FindType(member.type);
    Component& component = ConsoleTarget::FindComponent(console.world(), args[0], type);
    const auto bound = ConsoleTarget::FindOperation(component, type, member.member);
    WorldRefResolver resolver;
    // Passes `bound.self` and not the component's address, because the operation may be declared
    // by a base type that expects its own view.
    auto result = WithArgumentErrors(
        args, args[1], [&] { return bound.operation->Call(bound.self, args.From(2), &resolver); });
    PrintResult(console, args[1], result);
}

// The first word decides the form: `call /Shop Shop.Open` goes to a component, `call Shop.Open` to
// a static operation.
void Call(Console& console, const CommandArgs& args) {
    args.ExpectAtLeast(1);
    if (ConsoleTarget::IsPath(args[0]))
        CallOnComponent(console, args);
    else
        CallStatic(console, args);
}

// Every refusal throws before the press, each with its own reason, so a script never carries on
// after a press that had no effect for one of these causes.
void Press(Console& console, const CommandArgs& args) {
    args.ExpectCount(1);
    GameObject& object = ConsoleTarget::FindObject(console.world(), args[0]);
    auto button = object.GetComponent<Button>();
    if (!button) throw ConsoleError("the object at '" + args[0] + "' has no Button");
    // Button::Press ignores a press that a tap could not make; a scenario has to hear about it.
    if (!object.activeInHierarchy())
        throw ConsoleError("cannot press '" + args[0] + "': the object is not active");
    if (!button->enabled()) throw ConsoleError("cannot press '" + args[0] + "': its Button is disabled");
    if (!button->interactable)
        throw ConsoleError("cannot press '" + args[0] + "': its Button is not interactable");
    // The button's own flag is already known to be true here, so a refusal is put down to a
    // CanvasGroup above it. Testing this before the flag would blur the two causes.
    if (!button->IsInteractable())
        throw ConsoleError("cannot press '" + args[0] +
                           "': its Button is not interactable (a CanvasGroup above it)");
    button->Press();
}

// The type does the lookup itself; the walk over the bases only gathers names for the error
// message.
const StaticFieldInfo& FindStaticField(const TypeInfo& type, std::string_view name) {
    if (const StaticFieldInfo* field = type.FindStaticField(name)) return *field;
    std::string names;
    for (const TypeInfo* walk = &type; walk; walk = walk->Base())
        for (const auto& field : walk->staticFields) names += (names.empty() ? "" : ", ") + field.name;
    throw ConsoleError(type.name + " has no static field '" + std::string(name) + "' (it has " +
                       (names.empty() ? "none" : names) + ")");
}

// The word count picks the form: two words set a static field, three a field on a component. The
// value is a single word, so one with blanks has to be quoted.
void Set(Console& console, const CommandArgs& args) {
    args.ExpectCount(2, 3);
    WorldRefResolver resolver;
    if (args.size() == 2) {
        // Catches a forgotten word. Without it, `set /Car Engine.power` would take `/Car` as the
        // member and complain about a missing TYPE.MEMBER.
        if (ConsoleTarget::IsPath(args[0])) args.Fail("a field of an object takes PATH TYPE.FIELD VALUE");
        const auto member = ConsoleTarget::SplitMember(args[0]);
        const StaticFieldInfo& field = FindStaticField(ConsoleTarget::FindType(member.type), member.member);
        WithArgumentErrors(args, args[0], [&] { field.parse(args[1], resolver); });
        return;
    }
    if (!ConsoleTarget::IsPath(args[0])) args.Fail("expected an object path or '*', got '" + args[0] + "'");
    const auto member = ConsoleTarget::SplitMember(args[1]);
    const TypeInfo& type = ConsoleTarget::FindType(member.type);
    Component& component = ConsoleTarget::FindComponent(console.world(), args[0], type);
    const auto bound = ConsoleTarget::FindField(component, type, member.member);
    // The parser writes straight into the component through the declaring type's view, and text it
    // rejects with a FieldError becomes a bad argument.
    WithArgumentErrors(args, args[1], [&] { bound.field->parse(bound.self, args[2], resolver); });
}

// Mirrors Set with one word fewer. The printed name repeats the words as typed, so the object form
// gives `/Car Engine.power = 5` and the static form `Engine.power = 5`.
void Get(Console& console, const CommandArgs& args) {
    args.ExpectCount(1, 2);
    if (args.size() == 1) {
        if (ConsoleTarget::IsPath(args[0])) args.Fail("a field of an object takes PATH TYPE.FIELD");
        const auto member = ConsoleTarget::SplitMember(args[0]);
        const StaticFieldInfo& field = FindStaticField(ConsoleTarget::FindType(member.type), member.member);
        console.Print(args[0] + " = " + field.print());
        return;
    }
    if (!ConsoleTarget::IsPath(args[0])) args.Fail("expected an object path or '*', got '" + args[0] + "'");
    const auto member = ConsoleTarget::SplitMember(args[1]);
    const TypeInfo& type = ConsoleTarget::FindType(member.type);
    Component& component = ConsoleTarget::FindComponent(console.world(), args[0], type);
    const auto bound = ConsoleTarget::FindField(component, type, member.member);
    console.Print(args[0] + " " + args[1] + " = " + bound.field->print(bound.self));
}

void Active(Console& console, const CommandArgs& args) {
    args.ExpectCount(1, 2);
    // Checked before the path: "active /A/Blue Car" is far more often a missing quote than a typo.
    if (args.size() == 2 && args[1] != "true" && args[1] != "false")
        args.Fail("expected true or false after the path, got '" + args[1] +
                  "' (a path with blanks needs double quotes)");
    GameObject& object = ConsoleTarget::FindObject(console.world(), args[0]);
    if (args.size() == 2) {
        object.SetActive(args[1] == "true");
        return;
    }
    // Reports `activeInHierarchy`, which need not agree with the value an earlier `active PATH
    // true` passed to SetActive.
    console.Print(args[0] + " active = " + (object.activeInHierarchy() ? "true" : "false"));
}

// The label is printed as it is, without quotes or escapes, so an empty one leaves nothing after
// the equals sign.
void ShowText(Console& console, const CommandArgs& args) {
    args.ExpectCount(1);
    GameObject& object = ConsoleTarget::FindObject(console.world(), args[0]);
    auto label = object.GetComponent<Text>();
    if (!label) throw ConsoleError("the object at '" + args[0] + "' has no Text");
    console.Print(args[0] + " text = " + label->text);
}

}  // namespace

void ObjectCommands::Register(Console& console) {
    console.RegisterCommand("call", Call, "call PATH TYPE.OP [ARG...] | call TYPE.OP [ARG...]");
    console.RegisterCommand("press", Press, "press PATH");
    console.RegisterCommand("set", Set, "set PATH TYPE.FIELD VALUE | set TYPE.FIELD VALUE");
    console.RegisterCommand("get", Get, "get PATH TYPE.FIELD | get TYPE.FIELD");
    console.RegisterCommand("active", Active, "active PATH [true|false]");
    console.RegisterCommand("text", ShowText, "text PATH");
}

}  // namespace cd
