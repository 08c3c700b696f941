/*
 * Renders a recorded event as a console line or a JSON object.
 */
#include "platform/mobile/AnalyticsEvent.h"

namespace cd {

std::string AnalyticsEvent::ConsoleLine() const {
    std::string line = "event = " + kind;
    for (const auto& value : fields) {
        line += ' ';
        // Strings go in bare, because dump() would add quotes and escapes.
        line += value.is_string() ? value.get_ref<const std::string&>() : value.dump();
    }
    return line;
}

nlohmann::ordered_json AnalyticsEvent::ToJson() const {
    nlohmann::ordered_json object = {{"service", service}, {"kind", kind}};
    // A field named service or kind would overwrite the value set above.
    for (const auto& [name, value] : fields.items()) object[name] = value;
    return object;
}

}  // namespace cd
