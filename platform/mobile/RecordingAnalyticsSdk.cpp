/*
 * Turns each typed analytics call into a small JSON object of named fields and passes it, with a
 * kind string, through Record to an AnalyticsRecorder. Enumerations are written as the text their
 * Codec prints. String views are copied into the fields, so a recorded event does not refer to the
 * caller's buffers.
 */
#include "platform/mobile/RecordingAnalyticsSdk.h"

#include <string>
#include <utility>

#include "platform/mobile/AnalyticsRecorder.h"
#include "platform/runtime/Codec.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

template <class E>
std::string NameOf(E value) {
    return Codec<E>::Print(value);
}

}  // namespace

void RecordingAnalyticsSdk::NewAdEvent(AdAction action, AdType adType, std::string_view network,
                                       std::string_view placement) {
    Record("ad", {{"action", NameOf(action)},
                  {"adType", NameOf(adType)},
                  {"network", std::string(network)},
                  {"placement", std::string(placement)}});
}

void RecordingAnalyticsSdk::NewDesignEvent(std::string_view name) {
    Record("design", {{"name", std::string(name)}});
}

void RecordingAnalyticsSdk::NewProgressionEvent(ProgressionStatus status, std::string_view mode, int score) {
    Record("progression", {{"status", NameOf(status)}, {"mode", std::string(mode)}, {"score", score}});
}

void RecordingAnalyticsSdk::NewErrorEvent(ErrorSeverity severity, std::string_view text) {
    Record("error", {{"severity", NameOf(severity)}, {"text", std::string(text)}});
}

// ordered_json keeps insertion order, so the fields stay in the order the callers list them.
void RecordingAnalyticsSdk::Record(const char* kind, nlohmann::ordered_json fields) {
    // A recorder given at construction wins, and the world is then not consulted at all.
    AnalyticsRecorder& recorder = recorder_ ? *recorder_ : World::Current().Service<AnalyticsRecorder>();
    recorder.Record({"AnalyticsSdk", kind, std::move(fields)});
}

}  // namespace cd
