#include "platform/mobile/AnalyticsRecorder.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/runtime/Log.h"

namespace cd {

namespace fs = std::filesystem;

namespace {

// A run killed half-way through a line leaves it unterminated; the next object starts on a line
// of its own so that every complete line still reads.
bool EndsInsideALine(const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(file, error) || fs::file_size(file, error) == 0 || error) return false;
    std::ifstream in(file, std::ios::binary);
    in.seekg(-1, std::ios::end);
    char last = '\n';
    return in.get(last) && last != '\n';
}

}  // namespace

std::unique_ptr<AnalyticsRecorder> AnalyticsRecorder::Open(const fs::path& dataDir) {
    std::error_code error;
    fs::create_directories(dataDir, error);
    // A folder that cannot be made shows up as the file failing to open, with its own message.
    return OpenFile(dataDir / kFileName);
}

std::unique_ptr<AnalyticsRecorder> AnalyticsRecorder::OpenFile(const fs::path& file) {
    auto recorder = std::make_unique<AnalyticsRecorder>();
    recorder->path_ = file;
    const bool unterminated = EndsInsideALine(file);
    errno = 0;
    recorder->file_.open(file, std::ios::out | std::ios::app | std::ios::binary);
    if (!recorder->file_.is_open()) {
        recorder->GiveUpFile(errno ? std::strerror(errno) : "it cannot be opened");
        return recorder;
    }
    if (unterminated) recorder->file_ << '\n';
    return recorder;
}

void AnalyticsRecorder::Record(AnalyticsEvent event) {
    if (file_.is_open()) Append(event);
    pending_.push_back(std::move(event));
}

std::vector<AnalyticsEvent> AnalyticsRecorder::Take() {
    return std::exchange(pending_, {});
}

void AnalyticsRecorder::Append(const AnalyticsEvent& event) {
    // Names come from game code and scripts; a byte that is not UTF-8 is replaced in the file
    // rather than losing the event.
    file_ << event.ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushed per line: events are rare, and a killed run keeps everything recorded before it.
    errno = 0;
    file_.flush();
    if (!file_) GiveUpFile(errno ? std::strerror(errno) : "the write failed");
}

void AnalyticsRecorder::GiveUpFile(const std::string& why) {
    Log::Warning(fmt::format("analytics: cannot write '{}' ({}); events are kept in memory only",
                             path_.string(), why));
    file_.close();
}

std::shared_ptr<AnalyticsRecorder> AnalyticsRecorder::CreateDefault(World&) {
    return std::make_shared<AnalyticsRecorder>();
}

}  // namespace cd
