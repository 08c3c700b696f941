#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/mobile/AnalyticsEvent.h"

namespace cd {

class World;

// Where both analytics stand-ins put what they record: in memory, in the order it happened, until
// the console's `events` takes it, and appended to a JSON-lines file (one object per line) so a
// playtest leaves a record behind. A file that cannot be written costs one warning; recording
// goes on in memory.
class AnalyticsRecorder {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // Memory only.
    AnalyticsRecorder() = default;
    AnalyticsRecorder(const AnalyticsRecorder&) = delete;
    AnalyticsRecorder& operator=(const AnalyticsRecorder&) = delete;

    // Appends to dataDir/analytics.jsonl, creating the folder and the file as needed. Never throws.
    static std::unique_ptr<AnalyticsRecorder> Open(const std::filesystem::path& dataDir);
    // Appends to `file` itself.
    static std::unique_ptr<AnalyticsRecorder> OpenFile(const std::filesystem::path& file);

    void Record(AnalyticsEvent event);

    // The events recorded since the last Take, oldest first.
    const std::vector<AnalyticsEvent>& Pending() const { return pending_; }
    std::vector<AnalyticsEvent> Take();

    // False once the file could not be opened or written (or there never was one).
    bool IsPersistent() const { return file_.is_open(); }
    // Empty for a recorder that never had a file.
    const std::filesystem::path& FilePath() const { return path_; }

    // The recorder the console's `events` reads is the world's (World::Service<AnalyticsRecorder>());
    // when none is installed, the world makes an in-memory one.
    static std::shared_ptr<AnalyticsRecorder> CreateDefault(World& world);

  private:
    void Append(const AnalyticsEvent& event);
    void GiveUpFile(const std::string& why);

    std::vector<AnalyticsEvent> pending_;
    std::filesystem::path path_;
    std::ofstream file_;
};

}  // namespace cd
