/*
 * Defines how each supported value type passes between JSON, console text and C++ values. The
 * compiler picks the Codec specialisation from the type, and a type without one fails to compile
 * because the primary template is only declared. Lists hand each item to the item type's own
 * codec, so nested lists and lists of references need no extra code. Numbers go through the
 * helpers in the codec namespace, which check the range before narrowing. The RefResolver is
 * passed down through the calls and is used where a name stands for an object or prefab.
 */
#pragma once

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/runtime/AssetRef.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/EnumNames.h"
#include "platform/runtime/FieldError.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/LayerMask.h"
#include "platform/runtime/Prefab.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/RefResolver.h"
#include "platform/runtime/Transform.h"

namespace cd {

// Maps old objects to their copies when a hierarchy is cloned, so references inside it follow.
using RefRemap = std::unordered_map<const Object*, Object*>;

// How a field or argument type is read from a scene file (Read), typed at the console (Parse),
// printed (Print) and re-pointed after a clone (Remap). Errors are FieldErrors saying what was
// expected.
template <class T, class = void>
struct Codec;

namespace codec {

// The whole numbers an integer type holds, for range checks and their messages.
struct IntegerRange {
    // Goes into error messages only; the checks use min and max.
    std::string type;  // "int32", "uint8", ...
    long long min;
    unsigned long long max;
};

// A whole number that lies in the range it was checked against.
struct Whole {
    // The sign says which of the two numbers counts; the other stays 0.
    bool negative = false;
    long long below = 0;           // when negative
    unsigned long long above = 0;  // otherwise
    template <class T>
    T As() const {
        // The cast loses nothing only if T is the type whose range was checked: the range is not
        // kept here, so ReadInteger and As must be given the same T.
        return negative ? static_cast<T>(below) : static_cast<T>(above);
    }
};

// The name is built from signedness and size, so int8_t gives "int8" with -128 to 127. Unsigned
// types get a minimum of 0, which is what refuses negative input for them.
template <class T>
IntegerRange RangeOf() {
    return {(std::is_signed_v<T> ? "int" : "uint") + std::to_string(8 * sizeof(T)),
            static_cast<long long>(std::numeric_limits<T>::min()),
            static_cast<unsigned long long>(std::numeric_limits<T>::max())};
}

// A short excerpt of the value, for messages.
std::string Describe(const nlohmann::json& value);
std::string Describe(std::string_view text);
// Without the overloads for std::string and const char* a call would be ambiguous, since both
// convert implicitly to json as well as to string_view.
inline std::string Describe(const std::string& text) {
    return Describe(std::string_view(text));
}
inline std::string Describe(const char* text) {
    return Describe(std::string_view(text));
}
Whole ReadInteger(const nlohmann::json& value, const IntegerRange& range);
// The whole text must be the number; spaces, a leading plus or trailing characters are errors.
Whole ParseInteger(std::string_view text, const IntegerRange& range);
double ParseNumber(std::string_view text);
// A number a float holds (finite, within its range).
float ReadFloat(const nlohmann::json& value);
float ParseFloat(std::string_view text);
bool ParseBool(std::string_view text);
std::string PrintFloat(float value);
std::string PrintDouble(double value);
// Takes a JSON list of exactly count numbers, at most 4, and leaves the unused components at 0.
// `what` names the items in the error message.
glm::vec4 ReadFloats(const nlohmann::json& value, int count, const char* what);
// Console values that are JSON (vectors, lists) are typed as JSON text.
nlohmann::json ParseJsonText(std::string_view text, const char* what);

}  // namespace codec

template <>
struct Codec<bool> {
    static std::string Name() { return "bool"; }
    static void Read(const nlohmann::json& j, bool& out, RefResolver&) {
        // Stricter than the console: JSON 0 and 1 are refused here, while ParseBool accepts "0"
        // and "1".
        if (!j.is_boolean()) throw FieldError("expected true or false, got " + codec::Describe(j));
        out = j.get<bool>();
    }
    static void Parse(std::string_view text, bool& out, RefResolver&) { out = codec::ParseBool(text); }
    static std::string Print(bool value) { return value ? "true" : "false"; }
};

// One codec serves every integer width. Name says "int" for all of them, but the limits come from
// T, so 300 is fine for an int and refused for a uint8_t with a message that names uint8.
template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static std::string Name() { return "int"; }
    static void Read(const nlohmann::json& j, T& out, RefResolver&) {
        out = codec::ReadInteger(j, codec::RangeOf<T>()).template As<T>();
    }
    static void Parse(std::string_view text, T& out, RefResolver&) {
        out = codec::ParseInteger(text, codec::RangeOf<T>()).template As<T>();
    }
    // to_string promotes one-byte integers to int, so they print as numbers and not as characters.
    static std::string Print(T value) { return std::to_string(value); }
};

template <>
struct Codec<float> {
    static std::string Name() { return "float"; }
    static void Read(const nlohmann::json& j, float& out, RefResolver&) { out = codec::ReadFloat(j); }
    static void Parse(std::string_view text, float& out, RefResolver&) { out = codec::ParseFloat(text); }
    static std::string Print(float value) { return codec::PrintFloat(value); }
};

template <>
struct Codec<double> {
    static std::string Name() { return "double"; }
    static void Read(const nlohmann::json& j, double& out, RefResolver&) {
        if (!j.is_number()) throw FieldError("expected a number, got " + codec::Describe(j));
        out = j.get<double>();  // JSON numbers are finite doubles already
    }
    static void Parse(std::string_view text, double& out, RefResolver&) { out = codec::ParseNumber(text); }
    static std::string Print(double value) { return codec::PrintDouble(value); }
};

template <>
struct Codec<std::string> {
    static std::string Name() { return "string"; }
    static void Read(const nlohmann::json& j, std::string& out, RefResolver&) {
        if (!j.is_string()) throw FieldError("expected a text, got " + codec::Describe(j));
        out = j.get<std::string>();
    }
    // The text is taken as it stands: quotes typed at the console become part of the value.
    static void Parse(std::string_view text, std::string& out, RefResolver&) { out = std::string(text); }
    static std::string Print(const std::string& value) { return value; }
};

// Arguments only: the view lasts as long as the call.
template <>
struct Codec<std::string_view> {
    // There is no Read here, so using this type where a value is loaded from JSON does not
    // compile.
    static std::string Name() { return "string"; }
    static void Parse(std::string_view text, std::string_view& out, RefResolver&) { out = text; }
    static std::string Print(std::string_view value) { return std::string(value); }
};

// Enums are read by registered name or by number. An enum with no entries in EnumNames still
// works, but by number only.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string Name() { return TypeName<E>(); }
    using Underlying = std::underlying_type_t<E>;
    static E FromName(std::string_view name) {
        // Names must match exactly, including upper and lower case.
        for (auto& [entry, value] : EnumNames<E>::Entries())
            if (entry == name) return static_cast<E>(value);
        throw FieldError("expected one of " + Choices() + ", got '" + codec::Describe(name) + "'");
    }
    // Numbers are checked against what the enum's type holds, and named as the enum.
    static codec::IntegerRange Range() {
        // The underlying type sets the limits, and the label becomes the enum's name followed by,
        // for example, ", int32". A number inside those limits is accepted even if no enumerator
        // has it.
        codec::IntegerRange range = codec::RangeOf<Underlying>();
        range.type = Name() + ", " + range.type;
        return range;
    }
    static std::string Choices() {
        std::string names;
        for (auto& entry : EnumNames<E>::Entries()) names += (names.empty() ? "" : ", ") + entry.first;
        // With nothing registered the message reads "expected a number" instead of starting with
        // an empty list of names.
        return names.empty() ? "a number" : names + " or a number";
    }
    static void Read(const nlohmann::json& j, E& out, RefResolver&) {
        if (j.is_number())
            out = static_cast<E>(codec::ReadInteger(j, Range()).template As<Underlying>());
        else if (j.is_string())
            out = FromName(j.get<std::string>());
        else
            throw FieldError("expected " + Choices() + ", got " + codec::Describe(j));
    }
    static void Parse(std::string_view text, E& out, RefResolver&) {
        // The first character decides between number and name, so a registered name that began
        // with a digit or a minus could not be typed here. The cast is needed because isdigit is
        // undefined for negative char values.
        if (!text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-'))
            out = static_cast<E>(codec::ParseInteger(text, Range()).template As<Underlying>());
        else
            out = FromName(text);
    }
    static std::string Print(E value) {
        // If two names share a value, the first matching entry is printed; a value without a name
        // prints as its number, which Parse accepts again.
        for (auto& [name, number] : EnumNames<E>::Entries())
            if (number == static_cast<long long>(value)) return name;
        return std::to_string(static_cast<long long>(value));
    }
};

// Shared by the vec2, vec3 and vec4 codecs. N cannot exceed 4, because the numbers pass through
// the vec4 from ReadFloats: for N = 3, [1, 2, 3] arrives as (1, 2, 3, 0) and the first three are
// copied.
template <int N>
struct VectorCodec {
    using V = glm::vec<N, float, glm::defaultp>;
    static std::string Name() { return "vector" + std::to_string(N); }
    static void Read(const nlohmann::json& j, V& out, RefResolver&) {
        const glm::vec4 f = codec::ReadFloats(j, N, "numbers");
        for (int i = 0; i < N; ++i) out[i] = f[i];
    }
    static void Parse(std::string_view text, V& out, RefResolver& r) {
        Read(codec::ParseJsonText(text, "a list of numbers"), out, r);
    }
    // Printed in round brackets for reading; typing a vector takes the JSON form with square ones.
    static std::string Print(const V& v) {
        std::string text = "(";
        for (int i = 0; i < N; ++i) text += (i ? ", " : "") + codec::PrintFloat(v[i]);
        return text + ")";
    }
};
template <>
struct Codec<glm::vec2> : VectorCodec<2> {};
template <>
struct Codec<glm::vec3> : VectorCodec<3> {};
template <>
struct Codec<glm::vec4> : VectorCodec<4> {};

// Rotations are written as Euler degrees [x, y, z].
template <>
struct Codec<glm::quat> {
    static std::string Name() { return "rotation"; }
    static void Read(const nlohmann::json& j, glm::quat& out, RefResolver&) {
        // Narrowing to vec3 drops the fourth component, which ReadFloats left at 0.
        out = Transform::Euler(glm::vec3(codec::ReadFloats(j, 3, "Euler angles in degrees")));
    }
    static void Parse(std::string_view text, glm::quat& out, RefResolver& r) {
        Read(codec::ParseJsonText(text, "Euler angles [x, y, z]"), out, r);
    }
    // Several sets of angles describe the same rotation, so the printed angles can differ from
    // those in the scene file: 370 degrees about an axis is the same turn as 10.
    static std::string Print(const glm::quat& q) { return VectorCodec<3>::Print(Transform::ToEuler(q)); }
};

// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
template <>
struct Codec<Color> {
    static std::string Name() { return "colour"; }
    static void Read(const nlohmann::json& j, Color& out, RefResolver&);
    static void Parse(std::string_view text, Color& out, RefResolver& r);
    static std::string Print(const Color& c);
};

// Layer masks are a number or a list of layer names.
template <>
struct Codec<LayerMask> {
    static std::string Name() { return "layer mask"; }
    static void Read(const nlohmann::json& j, LayerMask& out, RefResolver&);
    static void Parse(std::string_view text, LayerMask& out, RefResolver& r);
    static std::string Print(const LayerMask& mask);
};

// Only the name is stored; nothing here checks that such an asset exists. JSON null and the
// console word "none" both give the empty reference, which prints as "none".
template <>
struct Codec<AssetRef> {
    static std::string Name() { return "asset"; }
    static void Read(const nlohmann::json& j, AssetRef& out, RefResolver&) {
        if (j.is_null()) {
            out = {};
            return;
        }
        if (!j.is_string()) throw FieldError("expected an asset name, got " + codec::Describe(j));
        out = {j.get<std::string>()};
    }
    static void Parse(std::string_view text, AssetRef& out, RefResolver&) {
        // Because "none" means empty here, an asset with that very name can be set from a scene
        // file but not from the console.
        out = {text == "none" ? std::string() : std::string(text)};
    }
    static std::string Print(const AssetRef& asset) { return asset.empty() ? "none" : asset.name; }
};

// Unlike an asset name, a prefab name is resolved while the field is read, so the field holds the
// prefab itself and resolver errors surface at that point.
template <>
struct Codec<std::shared_ptr<Prefab>> {
    static std::string Name() { return "prefab"; }
    static void Read(const nlohmann::json& j, std::shared_ptr<Prefab>& out, RefResolver& resolver) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) throw FieldError("expected a prefab name, got " + codec::Describe(j));
        out = resolver.ResolvePrefab(j.get<std::string>());
    }
    static void Parse(std::string_view text, std::shared_ptr<Prefab>& out, RefResolver& resolver) {
        out = text == "none" ? nullptr : resolver.ResolvePrefab(text);
    }
    static std::string Print(const std::shared_ptr<Prefab>& prefab) {
        return prefab ? prefab->name() : "none";
    }
};

// References: null, "/Path/From/Root" or "#id". A component reference finds that component on
// the referenced object.
template <class T>
struct Codec<Ref<T>> {
    static std::string Name() { return "Ref<" + TypeName<T>() + ">"; }
    // Turns the object found into what the field holds: the object itself, or its component of
    // type T. An object without that component is an error, not an empty reference, so a wrong
    // path in a scene shows up at load. `reference` is there for the message.
    static Ref<T> Pick(GameObject& object, std::string_view reference) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return Ref<T>(object);
        } else {
            auto found = object.GetComponent<T>();
            if (!found)
                throw FieldError("expected an object with a " + TypeName<T>() + " component at '" +
                                 codec::Describe(reference) + "'");
            return found;
        }
    }
    static void Read(const nlohmann::json& j, Ref<T>& out, RefResolver& resolver) {
        if (j.is_null()) {
            out.Reset();
            return;
        }
        if (!j.is_string())
            throw FieldError("expected a reference (\"/Path\" or \"#id\"), got " + codec::Describe(j));
        const std::string reference = j.get<std::string>();
        // The lookup and Pick both finish before the assignment, so if either throws, the old
        // reference stays.
        out = Pick(resolver.ResolveObject(reference), reference);
    }
    static void Parse(std::string_view text, Ref<T>& out, RefResolver& resolver) {
        if (text == "none") {
            out.Reset();
            return;
        }
        out = Pick(resolver.ResolveObject(text), text);
    }
    static std::string Print(const Ref<T>& ref) {
        // An empty reference prints as "none", the word Parse turns back into an empty one.
        if (!ref) return "none";
        if constexpr (std::is_same_v<T, GameObject>)
            return ref->Path();
        else
            return ref->gameObject().Path();
    }
    // Re-points a reference only if its target was cloned too. When a door with a handle is
    // cloned, the copy's reference to the handle moves to the new handle, while one to a lamp
    // outside the hierarchy is not in the map and stays as it was.
    static void Remap(Ref<T>& ref, const RefRemap& remap) {
        if (!ref) return;
        // The map is keyed by Object pointers, so the target is converted to that base before the
        // lookup; the dynamic_cast then brings the copy back to T.
        auto found = remap.find(static_cast<const Object*>(ref.get()));
        if (found != remap.end()) ref = Ref<T>(dynamic_cast<T*>(found->second));
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static std::string Name() { return "list of " + Codec<T>::Name(); }
    static void Read(const nlohmann::json& j, std::vector<T>& out, RefResolver& resolver) {
        if (!j.is_array()) throw FieldError("expected a list, got " + codec::Describe(j));
        // Items are read into a fresh list and moved over at the end, so an error in any item
        // leaves the old list whole. An empty JSON list gives an empty one.
        std::vector<T> items(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                Codec<T>::Read(j[i], items[i], resolver);
            } catch (const FieldError& error) {
                // Each level of nesting adds its own index, so an out-of-range number in a list of
                // vectors reads "item 2: item 0: expected ...".
                throw FieldError("item " + std::to_string(i) + ": " + error.what());
            }
        }
        out = std::move(items);
    }
    static void Parse(std::string_view text, std::vector<T>& out, RefResolver& resolver) {
        // The items go through the item type's Read and not its Parse, so they follow JSON rules:
        // references inside a list need quotes, and an empty one is null, not "none".
        Read(codec::ParseJsonText(text, "a list"), out, resolver);
    }
    static std::string Print(const std::vector<T>& items) {
        std::string text = "[";
        for (size_t i = 0; i < items.size(); ++i) text += (i ? ", " : "") + Codec<T>::Print(items[i]);
        return text + "]";
    }
    static void Remap(std::vector<T>& items, const RefRemap& remap) {
        // Item types without a Remap make this an empty function, so every list codec can offer
        // Remap whatever it holds.
        if constexpr (requires(T & t) { Codec<T>::Remap(t, remap); })
            for (auto& item : items) Codec<T>::Remap(item, remap);
    }
};

// True for types whose codec has a Remap, so generic code can skip the rest at compile time. Every
// list qualifies, even one of plain numbers, for which the call does nothing.
template <class T>
concept Remappable = requires(T& value, const RefRemap& remap) {
    Codec<T>::Remap(value, remap);
};

}  // namespace cd
