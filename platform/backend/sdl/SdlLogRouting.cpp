#include "platform/backend/sdl/SdlLogRouting.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#if __has_include(<alsa/asoundlib.h>)
#include <alsa/asoundlib.h>
#define CITYDRIVE_HAVE_ALSA 1
#endif

#include "platform/runtime/Log.h"

namespace cd {
namespace {

LogLevel LevelOf(SDL_LogPriority priority) {
    if (priority >= SDL_LOG_PRIORITY_ERROR) return LogLevel::Error;
    if (priority == SDL_LOG_PRIORITY_WARN) return LogLevel::Warning;
    return LogLevel::Info;
}

void SdlOutput(void*, int, SDL_LogPriority priority, const char* message) {
    Log::Write(LevelOf(priority), std::string("SDL: ") + (message ? message : ""));
}

#ifdef CITYDRIVE_HAVE_ALSA
// ALSA reports every configuration it tries and fails; only the outcome, which SDL reports in
// turn, is worth a warning, so its own lines are kept at info level.
void AlsaOutput(const char* file, int line, const char* function, int, const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    Log::Info(std::string("ALSA: ") + (function ? function : "") + " (" + (file ? file : "") + ":" +
              std::to_string(line) + "): " + text);
}
#endif

}  // namespace

void SdlLogRouting::Install() {
    SDL_LogSetOutputFunction(&SdlOutput, nullptr);
#ifdef CITYDRIVE_HAVE_ALSA
    snd_lib_error_set_handler(&AlsaOutput);
#endif
}

}  // namespace cd
