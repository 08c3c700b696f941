/*
 * Converts a set of ad unit identifiers to and from JSON through one table, Keys(), which pairs
 * each JSON key with a member pointer. Read, Print and the list of expected keys in Read's error
 * text all walk that table, so a field without a row is neither read nor printed, and its key is
 * refused as unknown.
 */
#include "services/admobADIDsCodec.h"

#include <utility>
#include <vector>

namespace cd {

namespace {

using Vantor_Mediation::admobADIDs;

const std::vector<std::pair<const char*, std::string admobADIDs::*>>& Keys() {
    static const std::vector<std::pair<const char*, std::string admobADIDs::*>> keys = {
        {"admobAppID", &admobADIDs::admobAppID},
        {"banner1", &admobADIDs::banner1},
        {"banner2", &admobADIDs::banner2},
        {"interstitialID", &admobADIDs::interstitialID},
        {"rewardedVideo", &admobADIDs::rewardedVideo},
        {"bigBannerID", &admobADIDs::bigBannerID},
        {"rewardInterstitial", &admobADIDs::rewardInterstitial},
        {"appOpenID", &admobADIDs::appOpenID},
        {"BackupId", &admobADIDs::BackupId},
        {"Backup_Interstitial_ID", &admobADIDs::Backup_Interstitial_ID},
        {"Backup_RewardedVideo", &admobADIDs::Backup_RewardedVideo},
    };
    return keys;
}

std::string KeyNames() {
    std::string names;
    for (const auto& [name, member] : Keys()) names += (names.empty() ? "" : ", ") + std::string(name);
    return names;
}

}  // namespace

void Codec<admobADIDs>::Read(const nlohmann::json& j, admobADIDs& out, RefResolver&) {
    if (!j.is_object())
        throw FieldError("expected an object of ad unit identifiers, got " + codec::Describe(j));
    // Filled apart from `out`, so an exception part-way leaves `out` as it was. Keys left out keep
    // the struct's defaults: {} gives Backup_RewardedVideo "Rewarded_Android", whatever `out` held
    // before.
    admobADIDs ids;
    for (const auto& [key, value] : j.items()) {
        std::string admobADIDs::*member = nullptr;
        for (const auto& [name, candidate] : Keys())
            if (key == name) member = candidate;
        if (!member)
            throw FieldError("unknown key '" + codec::Describe(key) + "' (expected " + KeyNames() + ")");
        if (!value.is_string()) throw FieldError(key + ": expected a text, got " + codec::Describe(value));
        ids.*member = value.get<std::string>();
    }
    out = std::move(ids);
}

// Writes every key in the table, empty texts included, so Read accepts the result and gets the
// same set back.
std::string Codec<admobADIDs>::Print(const admobADIDs& ids) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [name, member] : Keys()) j[name] = ids.*member;
    return j.dump();
}

}  // namespace cd
