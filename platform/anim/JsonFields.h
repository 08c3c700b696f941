#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/runtime/Codec.h"

namespace cd::jsonfields {

// Helpers for codecs of inline objects (controllers, timelines): keys are checked, values read
// through their own codecs, and errors say where they are.

inline void Expect(const nlohmann::json& j, const char* what) {
    if (!j.is_object()) throw FieldError(std::string("expected ") + what + ", got " + codec::Describe(j));
}

inline void OnlyKeys(const nlohmann::json& j, std::initializer_list<const char*> keys, const char* what) {
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) throw FieldError(std::string("unknown key '") + key + "' in " + what);
    }
}

// Reads j[key] into `out` when present.
template <class T>
void Optional(const nlohmann::json& j, const char* key, T& out, RefResolver& resolver) {
    auto found = j.find(key);
    if (found == j.end()) return;
    try {
        Codec<T>::Read(*found, out, resolver);
    } catch (const FieldError& error) {
        throw FieldError(std::string(key) + ": " + error.what());
    }
}

// Reads the list j[key], each item through `readOne`, when present.
template <class T, class F>
void List(const nlohmann::json& j, const char* key, std::vector<T>& out, F readOne) {
    auto found = j.find(key);
    if (found == j.end()) return;
    if (!found->is_array())
        throw FieldError(std::string(key) + ": expected a list, got " + codec::Describe(*found));
    for (size_t i = 0; i < found->size(); ++i) {
        try {
            out.push_back(readOne((*found)[i]));
        } catch (const FieldError& error) {
            throw FieldError(std::string(key) + "[" + std::to_string(i) + "]: " + error.what());
        }
    }
}

}  // namespace cd::jsonfields
