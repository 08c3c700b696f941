#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace cd {

// One event as an analytics stand-in recorded it: which service, what kind, and its fields in the
// order the console prints them.
struct AnalyticsEvent {
    std::string service;            // "AppAnalytics" or "AnalyticsSdk"
    std::string kind;               // app, ad, progression, design, error
    nlohmann::ordered_json fields;  // an object: field name → text or number

    // `event = KIND VALUE...`, the values as the game passed them.
    std::string ConsoleLine() const;
    // One object: service, kind, then the fields.
    nlohmann::ordered_json ToJson() const;
};

}  // namespace cd
