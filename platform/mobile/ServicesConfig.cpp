/*
 * Reads a JSON text into the settings of the simulated ads, remote configuration, consent and
 * review. Load fetches the file's text, and Parse hands each top-level section to a reader that
 * writes over a ServicesConfig already holding the defaults. A bad value inside a section is
 * warned about under its dotted key, and the setting it was meant for keeps what it had. A missing
 * or unreadable file, broken JSON or a top level that is not an object gives the defaults for
 * everything.
 */
#include "platform/mobile/ServicesConfig.h"

#include <fmt/format.h>

#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/runtime/JsonText.h"
#include "platform/runtime/JsonTextError.h"
#include "platform/runtime/Log.h"

namespace cd {

namespace {

using json = nlohmann::json;

// Ten minutes, which is 600000 ms and fits an int.
constexpr int kLongestLatencyMs = 10 * 60 * 1000;
constexpr double kLongestSeconds = 24 * 3600.0;

// Where a value sits, for the messages: the file and the dotted key.
struct Place {
    // Only a reference, so the origin string must outlive each Place made from it; in Parse it is
    // the caller's argument.
    const std::string& origin;
    std::string path;

    // Makes the child's place and leaves this one as it was: ads / banner gives ads.banner, and
    // the empty path at the top adds no leading dot.
    Place operator/(std::string_view key) const {
        const std::string shown = JsonText::TextExcerpt(key);
        return {origin, path.empty() ? shown : path + "." + shown};
    }
    void Warn(const std::string& message) const {
        Log::Warning(fmt::format("services: {}: {}: {}", origin, path, message));
    }
};

std::string Shown(const json& value) {
    return JsonText::Excerpt(value);
}

// Checked before any conversion: a huge number must not wrap round into the range.
bool IsWholeNumberIn(const json& value, long long min, long long max) {
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // too, so this branch must come first. 18446744073709551615 read as long long would turn into
    // -1; compared as unsigned with a max of 600000, it is refused.
    if (value.is_number_unsigned()) {
        const unsigned long long number = value.get<unsigned long long>();
        return max >= 0 && number <= static_cast<unsigned long long>(max) &&
               (min <= 0 || number >= static_cast<unsigned long long>(min));
    }
    // Negative integers are judged here. A number stored as floating point, such as 5.0, is
    // refused even though its value is whole.
    return value.is_number_integer() && value.get<long long>() >= min && value.get<long long>() <= max;
}

// Returns false after the warning, and the readers that call it then leave at once, so their
// settings stay as they were.
bool IsObject(const Place& place, const json& value) {
    if (value.is_object()) return true;
    place.Warn("expected an object, got " + Shown(value) + "; it is ignored");
    return false;
}

// Only reports. The readers fetch their keys by name, so a key added to a reader must be added to
// its known list too, or it is read and still warned about.
void WarnUnknownKeys(const Place& place, const json& object, std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (auto name : known) found = found || key == name;
        if (!found) (place / key).Warn("unknown key; it is ignored");
    }
}

// An absent key is passed over silently and leaves out with the value it came with, which is how
// the defaults survive; ReadNumber and ReadInteger do the same.
void ReadBool(const Place& place, const json& object, const char* key, bool& out) {
    auto found = object.find(key);
    if (found == object.end()) return;
    if (found->is_boolean())
        out = found->get<bool>();
    else
        (place / key).Warn(fmt::format("expected true or false, got {}; keeping {}", Shown(*found), out));
}

void ReadNumber(const Place& place, const json& object, const char* key, double& out, double min,
                double max) {
    auto found = object.find(key);
    if (found == object.end()) return;
    // Both bounds are included, and integers count as numbers, so a fill of 1 reads as 1.0.
    if (found->is_number() && found->get<double>() >= min && found->get<double>() <= max)
        out = found->get<double>();
    else
        (place / key)
            .Warn(fmt::format("expected a number from {} to {}, got {}; keeping {}", min, max, Shown(*found),
                              out));
}

// Int is deduced from the field being filled. The range check is all that stands before the cast,
// so callers must give bounds that fit the field's type.
template <class Int>
void ReadInteger(const Place& place, const json& object, const char* key, Int& out, long long min,
                 long long max) {
    auto found = object.find(key);
    if (found == object.end()) return;
    if (IsWholeNumberIn(*found, min, max))
        out = static_cast<Int>(found->get<long long>());
    else
        (place / key)
            .Warn(fmt::format("expected a whole number from {} to {}, got {}; keeping {}", min, max,
                              Shown(*found), out));
}

void ReadLatency(const Place& place, const json& object, int& out) {
    ReadInteger(place, object, "latency-ms", out, 0, kLongestLatencyMs);
}

// The format decides which keys apply. A banner takes fill and latency-ms only, so fail-show on
// one gets the unknown-key warning and is not read.
void ReadFormat(const Place& place, const json& object, AdFormat format, SimulatedAds::FormatSettings& out) {
    if (!IsObject(place, object)) return;
    ReadNumber(place, object, "fill", out.fillRate, 0.0, 1.0);
    ReadLatency(place, object, out.latencyMs);
    if (!IsFullScreen(format)) {
        WarnUnknownKeys(place, object, {"fill", "latency-ms"});
        return;
    }
    WarnUnknownKeys(place, object, {"fill", "latency-ms", "fail-show", "show-seconds", "expiry-hours"});
    ReadBool(place, object, "fail-show", out.failShow);
    ReadNumber(place, object, "show-seconds", out.showSeconds, 0.0, kLongestSeconds);
    ReadNumber(place, object, "expiry-hours", out.expiryHours, 0.0, 24 * 365.0);
}

// The map is built aside and moved in only when each entry is a boolean, so one bad entry leaves
// the default adapters whole. A good object replaces the defaults instead of adding to them, and
// an empty one leaves no adapters.
void ReadAdapters(const Place& place, const json& object, AdsSdk::AdapterStatusMap& out) {
    if (!IsObject(place, object)) return;
    AdsSdk::AdapterStatusMap adapters;
    for (const auto& [name, ready] : object.items()) {
        if (!ready.is_boolean()) {
            (place / name)
                .Warn("expected true (ready) or false, got " + Shown(ready) +
                      "; keeping the default adapters");
            return;
        }
        adapters[name] = {ready.get<bool>() ? AdapterStatus::State::Ready : AdapterStatus::State::NotReady,
                          "simulated adapter"};
    }
    out = std::move(adapters);
}

void ReadAds(const Place& place, const json& object, SimulatedAds::Settings& out) {
    if (!IsObject(place, object)) return;
    ReadBool(place, object, "reward-before-close", out.rewardBeforeClose);
    ReadBool(place, object, "close-by-itself", out.closeByItself);
    ReadNumber(place, object, "policy-gap-seconds", out.policyGapSeconds, 0.0, kLongestSeconds);
    ReadInteger(place, object, "init-latency-ms", out.initLatencyMs, 0, kLongestLatencyMs);
    // The upper bound is 4294967295, the largest unsigned 32-bit value.
    ReadInteger(place, object, "seed", out.seed, 0, 0xFFFFFFFFLL);
    if (auto adapters = object.find("adapters"); adapters != object.end())
        ReadAdapters(place / "adapters", *adapters, out.adapters);
    // Format names sit beside the plain settings in the same object, so the fixed list of
    // WarnUnknownKeys does not serve here. The settings read above are excluded by name instead,
    // and one added there must join this condition or it will be reported as unknown.
    for (const auto& [key, value] : object.items()) {
        if (auto format = ParseAdFormat(key)) {
            ReadFormat(place / key, value, *format, out[*format]);
        } else if (key != "reward-before-close" && key != "close-by-itself" && key != "policy-gap-seconds" &&
                   key != "init-latency-ms" && key != "seed" && key != "adapters") {
            (place / key)
                .Warn(
                    "unknown key (formats: interstitial, rewarded, rewarded-interstitial, banner, "
                    "medium-banner, app-open); it is ignored");
        }
    }
}

// Values are kept as text, the form RemoteConfigValue reads them from: the boolean true becomes
// the word true, and 20.5 stays 20.5, which LongValue would later refuse. A null, an array or an
// object is left out while the other keys still go in.
void ReadRemoteValues(const Place& place, const json& object, std::map<std::string, std::string>& out) {
    if (!IsObject(place, object)) return;
    for (const auto& [key, value] : object.items()) {
        // Strings need their own branch because dump would put them in quotes.
        if (value.is_string())
            out[key] = value.get<std::string>();
        else if (value.is_boolean() || value.is_number())
            out[key] = value.dump();
        else
            (place / key)
                .Warn("expected a boolean, a number or a text, got " + Shown(value) + "; it is left out");
    }
}

void ReadRemote(const Place& place, const json& object, SimulatedRemoteConfig::Settings& out) {
    if (!IsObject(place, object)) return;
    WarnUnknownKeys(place, object, {"values", "latency-ms", "throttle-fetches", "throttle-window-seconds"});
    if (auto values = object.find("values"); values != object.end())
        ReadRemoteValues(place / "values", *values, out.serverValues);
    ReadInteger(place, object, "latency-ms", out.fetchLatencyMs, 0, kLongestLatencyMs);
    ReadInteger(place, object, "throttle-fetches", out.throttleFetches, 0, 1000000);
    ReadNumber(place, object, "throttle-window-seconds", out.throttleWindowSeconds, 0.0, kLongestSeconds);
}

void ReadConsent(const Place& place, const json& object, SimulatedConsent::Settings& out) {
    if (!IsObject(place, object)) return;
    WarnUnknownKeys(place, object, {"required", "latency-ms", "wait-for-player"});
    ReadBool(place, object, "required", out.required);
    ReadBool(place, object, "wait-for-player", out.waitForPlayer);
    ReadLatency(place, object, out.latencyMs);
}

void ReadReview(const Place& place, const json& object, SimulatedReview::Settings& out) {
    if (!IsObject(place, object)) return;
    WarnUnknownKeys(place, object, {"latency-ms", "wait-for-player"});
    ReadLatency(place, object, out.latencyMs);
    ReadBool(place, object, "wait-for-player", out.waitForPlayer);
}

}  // namespace

ServicesConfig ServicesConfig::Parse(std::string_view text, const std::string& origin) {
    ServicesConfig config;
    json document;
    try {
        document = JsonText::Parse(text);
    } catch (const JsonTextError& error) {
        Log::Error(
            fmt::format("services: {} is not valid JSON ({}); the service stand-ins use their defaults",
                        origin, error.what()));
        return config;
    }
    const Place top{origin, ""};
    if (!document.is_object()) {
        Log::Error(fmt::format(
            "services: {} must hold a JSON object; the service stand-ins use their defaults", origin));
        return config;
    }
    // Each section fills its own member of config, so a fault in one does not touch the others and
    // their order does not matter.
    for (const auto& [key, value] : document.items()) {
        const Place place = top / key;
        if (key == "ads")
            ReadAds(place, value, config.ads);
        else if (key == "remote")
            ReadRemote(place, value, config.remote);
        else if (key == "consent")
            ReadConsent(place, value, config.consent);
        else if (key == "review")
            ReadReview(place, value, config.review);
        else
            place.Warn("unknown key (known: ads, remote, consent, review); it is ignored");
    }
    return config;
}

ServicesConfig ServicesConfig::Load(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overload returns false instead of throwing when the path cannot be examined,
    // so that case is treated as a missing file too.
    if (!std::filesystem::exists(file, error)) {
        Log::Info(fmt::format("services: no {}; the service stand-ins use their defaults", file.string()));
        return {};
    }
    // Binary mode passes the bytes on as stored, with no translation of line ends.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // With an empty file the insertion sets the fail bit on text and not on in, so it passes the
    // check below and reaches Parse as an empty text.
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        Log::Error(
            fmt::format("services: cannot read {}; the service stand-ins use their defaults", file.string()));
        return {};
    }
    return Parse(text.str(), file.string());
}

}  // namespace cd
