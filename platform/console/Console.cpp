/*
 * Runs text commands, one line at a time or from a script file, against a table of named handlers.
 * RunLine splits a line, Dispatch finds the handler and calls it with the remaining words, and
 * errors thrown on the way come back as a failed ConsoleResult. Handlers write through Print,
 * which also remembers the last line so that `expect` can check it. The constructor fills the
 * table with the built-in commands first and then the standard ones registered beforehand. A log
 * sink stays attached for as long as the console lives.
 */
#include "platform/console/Console.h"

#include <array>
#include <exception>
#include <fstream>

#include "platform/console/ConsoleError.h"
#include "platform/console/DeviceCommands.h"
#include "platform/console/ObjectCommands.h"
#include "platform/console/PrefsCommands.h"
#include "platform/console/ScriptLexer.h"
#include "platform/console/WorldCommands.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/MemoryLogSink.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

// Commands that belong to subsystems this build may not have; they register them when present.
constexpr std::array<std::string_view, 4> kSubsystemCommands = {"events", "ads", "remote", "consent"};

// Asked only after a lookup has failed, to choose the clearer of two error messages.
bool IsSubsystemCommand(std::string_view name) {
    for (auto command : kSubsystemCommands)
        if (command == name) return true;
    return false;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) text += (i ? " " : "") + words[i];
    return text;
}

void Expect(Console& console, const CommandArgs& args) {
    args.ExpectAtLeast(1);
    // Quoting the whole line is the usual form; unquoted words are joined by single blanks.
    const std::string expected = Joined(args.words());
    // A passing check prints nothing, so several `expect` lines in a row test the same output.
    const auto& last = console.lastLine();
    if (!last) throw ConsoleError("expect failed: nothing was printed yet, expected \"" + expected + "\"");
    if (*last != expected)
        throw ConsoleError("expect failed: last line was \"" + *last + "\", expected \"" + expected + "\"");
}

void PrintLog(Console& console, const CommandArgs& args) {
    args.ExpectCount(0);
    for (const auto& line : console.logSink().Take()) console.Print("log = " + line.text);
}

}  // namespace

Console::Console(World& world, std::ostream& out)
    : world_(world), out_(out), logSink_(std::make_shared<MemoryLogSink>()) {
    Log::AddSink(logSink_);
    RegisterBuiltins();
}

Console::~Console() {
    // Log was given a share of the sink, so it must be told to drop it when the console goes.
    Log::RemoveSink(logSink_);
}

namespace {

// Created on first use, so a registration made during static initialization finds the map ready
// whatever the order of the files.
std::map<std::string, std::pair<Console::Handler, std::string>, std::less<>>& StandardCommands() {
    static std::map<std::string, std::pair<Console::Handler, std::string>, std::less<>> commands;
    return commands;
}

}  // namespace

// A console copies this table in its constructor, so a command added here later reaches only
// consoles made after it. Registering a name again replaces the earlier entry.
void Console::RegisterStandardCommand(std::string name, Handler handler, std::string usage) {
    StandardCommands()[std::move(name)] = {std::move(handler), std::move(usage)};
}

void Console::RegisterBuiltins() {
    RegisterCommand("expect", Expect, "expect TEXT");
    RegisterCommand("log", PrintLog, "log");
    WorldCommands::Register(*this);
    ObjectCommands::Register(*this);
    PrefsCommands::Register(*this);
    DeviceCommands::Register(*this);
    // These come last, so a standard command with the name of a built-in one replaces it.
    for (const auto& [name, command] : StandardCommands())
        RegisterCommand(name, command.first, command.second);
}

void Console::RegisterCommand(std::string name, Handler handler, std::string usage) {
    commands_[std::move(name)] = Command{std::move(handler), std::move(usage)};
}

// Removing a name that is not registered does nothing.
void Console::UnregisterCommand(const std::string& name) {
    commands_.erase(name);
}

bool Console::HasCommand(std::string_view name) const {
    return commands_.find(name) != commands_.end();
}

void Console::Echo(std::string_view line) {
    // Lines from a script with Windows line endings still carry the carriage return, which would
    // disturb the echoed text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) return;
    // Straight to the output: `expect` still compares with what the line itself prints.
    out_ << "> " << line << std::endl;
}

void Console::Print(std::string line) {
    // std::endl flushes, so the line is out before the next command runs. It is written before the
    // move below empties it.
    out_ << line << std::endl;
    lastLine_ = std::move(line);
}

// Needs at least one word, which RunLine makes sure of; front() on an empty vector is undefined.
void Console::Dispatch(std::vector<std::string> words) {
    // A copy, because the first word is erased below while the name is still needed for the
    // arguments.
    const std::string name = words.front();
    auto found = commands_.find(name);
    if (found == commands_.end()) {
        if (IsSubsystemCommand(name)) throw ConsoleError(name + " is not available in this build");
        throw ConsoleError("unknown command '" + name + "'");
    }
    words.erase(words.begin());
    // Copied: a handler may register or unregister commands.
    Command command = found->second;
    command.handler(*this, CommandArgs(name, std::move(words), command.usage));
}

// A line without words succeeds and does nothing. Whatever derives from std::exception ends up in
// the result, so a failing command does not bring down the caller.
ConsoleResult Console::RunLine(std::string_view line) {
    try {
        auto words = ScriptLexer::Split(line);
        if (words.empty()) return ConsoleResult::Success();
        // Kept apart because Dispatch takes the words away before the message below may need the
        // name.
        const std::string name = words.front();
        try {
            Dispatch(std::move(words));
        } catch (const ConsoleError&) {
            // Passed on unchanged to the outer catch, so a console error does not gain the
            // "failed:" prefix meant for other exceptions.
            throw;
        } catch (const std::exception& error) {
            // Something the game or the runtime threw while the command ran.
            throw ConsoleError(name + " failed: " + error.what());
        }
    } catch (const ConsoleError& error) {
        return ConsoleResult::Failure(error.what());
    }
    return ConsoleResult::Success();
}

ConsoleResult Console::RunScript(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file) return ConsoleResult::Failure("cannot open script '" + path.string() + "'");
    std::string line;
    // Blank lines count too, so the number matches the line in the file.
    for (int number = 1; std::getline(file, line); ++number) {
        if (echo_) Echo(line);
        ConsoleResult result = RunLine(line);
        if (!result)
            return ConsoleResult::Failure(path.string() + ":" + std::to_string(number) + ": " + result.error);
        // A quit request ends the script as a success, leaving the remaining lines unread.
        if (world_.quitRequested()) break;
    }
    // getline also stops at the normal end of the file, so only bad() shows that reading broke
    // off.
    if (file.bad()) return ConsoleResult::Failure("reading script '" + path.string() + "' failed");
    return ConsoleResult::Success();
}

}  // namespace cd
