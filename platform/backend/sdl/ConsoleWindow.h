#pragma once

#include <cstddef>
#include <deque>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

struct ImGuiInputTextCallbackData;

namespace cd {

class Console;

// The automation console as a window in the desktop player (Dear ImGui): a scrollback of the
// commands typed, what they printed and their errors, and a line to type in, with the earlier
// commands a press of Up away. The console prints into output(), so give that to its constructor.
class ConsoleWindow {
  public:
    struct Line {
        enum class Kind { Command, Output, Error };
        Kind kind;
        std::string text;
    };

    explicit ConsoleWindow(size_t maxLines = 1000);

    std::ostream& output() { return output_; }
    void Attach(Console& console) { console_ = &console; }

    // Runs a line as if typed and keeps it, its output and its error in the scrollback.
    void Submit(std::string_view line);
    const std::deque<Line>& lines() const { return lines_; }
    const std::vector<std::string>& history() const { return history_; }
    void Clear() { lines_.clear(); }

    bool isOpen() const { return open_; }
    void SetOpen(bool open);
    void Toggle() { SetOpen(!open_); }
    // Draws the window while open; call between ImGui::NewFrame and ImGui::Render.
    void Draw();

  private:
    void Add(Line::Kind kind, std::string text);
    void TakeOutput();
    static int OnInput(ImGuiInputTextCallbackData* data);

    std::ostringstream output_;
    Console* console_ = nullptr;
    size_t maxLines_;
    std::deque<Line> lines_;
    std::vector<std::string> history_;
    int historyIndex_ = -1;  // -1: a new line
    char input_[512] = {};
    bool open_ = false;
    bool focusInput_ = false;
    bool scrollToEnd_ = false;
};

}  // namespace cd
