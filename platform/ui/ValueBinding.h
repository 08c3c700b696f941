#pragma once

#include <optional>
#include <string>

#include "platform/runtime/Codec.h"
#include "platform/ui/ButtonBinding.h"

namespace cd {

// One bound call of a control whose value changes (a slider's float, a toggle's bool). Written
// as a button binding; one without an "argument" whose operation takes a V is passed the new
// value, as the engine's dynamic bindings are.
template <class V>
struct ValueBinding : ButtonBinding {
    bool passesValue = false;

    void Run(V value, const std::function<std::string()>& describe) const {
        binding::Run(*this, passesValue ? std::optional<std::string>(Codec<V>::Print(value)) : std::nullopt,
                     describe);
    }
};

template <class V>
struct Codec<ValueBinding<V>> {
    static std::string Name() { return "binding passed a " + Codec<V>::Name(); }
    static void Read(const nlohmann::json& j, ValueBinding<V>& out, RefResolver& resolver) {
        ValueBinding<V> read;
        const std::string passed = Codec<V>::Name();
        binding::Read(j, read, resolver, passed.c_str(), read.passesValue);
        out = std::move(read);
    }
    static void Parse(std::string_view text, ValueBinding<V>& out, RefResolver& resolver) {
        Read(codec::ParseJsonText(text, "a binding {\"target\", \"component\", \"operation\"}"), out,
             resolver);
    }
    static std::string Print(const ValueBinding<V>& binding) {
        return Codec<ButtonBinding>::Print(binding) + (binding.passesValue ? " passed the value" : "");
    }
    static void Remap(ValueBinding<V>& binding, const RefRemap& remap) {
        Codec<Ref<Component>>::Remap(binding.target, remap);
    }
};

}  // namespace cd
