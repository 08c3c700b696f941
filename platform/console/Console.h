#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/console/CommandArgs.h"
#include "platform/console/ConsoleResult.h"

namespace cd {

class MemoryLogSink;
class World;

// The automation console: one command a line, as scenario scripts and the player's console
// window type them. Printing commands write `WHAT = VALUE` lines to the output and the console
// remembers the last one for `expect`. Subsystems add their own commands with RegisterCommand.
class Console {
  public:
    // Handlers print with console.Print and throw ConsoleError (CommandArgs::Fail) on bad input.
    using Handler = std::function<void(Console& console, const CommandArgs& args)>;

    // Attaches a log sink for `log` until destroyed. `out` must outlive the console.
    Console(World& world, std::ostream& out);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Replaces a command of the same name. `usage` is shown when its arguments are wrong.
    void RegisterCommand(std::string name, Handler handler, std::string usage = {});
    // A command every console made from now on starts with: how subsystems outside the console
    // (the service stand-ins, analytics) bring their commands, usually from a static initialiser.
    static void RegisterStandardCommand(std::string name, Handler handler, std::string usage = {});
    void UnregisterCommand(const std::string& name);
    bool HasCommand(std::string_view name) const;

    // Runs one line; blank lines and comments do nothing.
    ConsoleResult RunLine(std::string_view line);
    // Runs a script to its end or its first failure; a failure names the file and line. Stops
    // early, successfully, when the game asks to quit.
    ConsoleResult RunScript(const std::filesystem::path& path);

    void Print(std::string line);
    const std::optional<std::string>& lastLine() const { return lastLine_; }
    // RunScript writes each line of the script, as "> LINE", before what it prints (not seen by
    // `expect`), so that a reader of the output can tell which line printed what.
    void SetEcho(bool echo) { echo_ = echo; }

    World& world() const { return world_; }
    // Every log line since the last `log` command.
    MemoryLogSink& logSink() const { return *logSink_; }

  private:
    struct Command {
        Handler handler;
        std::string usage;
    };
    void RegisterBuiltins();
    void Echo(std::string_view line);
    void Dispatch(std::vector<std::string> words);

    World& world_;
    std::ostream& out_;
    std::shared_ptr<MemoryLogSink> logSink_;
    std::map<std::string, Command, std::less<>> commands_;
    std::optional<std::string> lastLine_;
    bool echo_ = false;
};

}  // namespace cd
