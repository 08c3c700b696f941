/*
 * Draws a console window with a scrollback, one input line and a command history. Enter in the
 * input line passes the text to Submit, which echoes it, runs it on the attached console and adds
 * the text gathered in output_, then any error. Draw runs once per ImGui frame and uses up the
 * scroll and focus requests that the other methods leave as flags.
 */
#include "platform/backend/sdl/ConsoleWindow.h"

#include <imgui.h>

#include <cstring>

#include "platform/console/Console.h"

namespace cd {

ConsoleWindow::ConsoleWindow(size_t maxLines) : maxLines_(maxLines) {}

// Focus is asked for only on the change from closed to open, so repeated calls with true do not
// grab the keyboard.
void ConsoleWindow::SetOpen(bool open) {
    if (open && !open_) focusInput_ = true;
    open_ = open;
}

void ConsoleWindow::Add(Line::Kind kind, std::string text) {
    lines_.push_back({kind, std::move(text)});
    while (lines_.size() > maxLines_) lines_.pop_front();
    scrollToEnd_ = true;
}

void ConsoleWindow::TakeOutput() {
    const std::string text = output_.str();
    // str({}) empties the text; clear() only resets the stream's error state, so both are needed.
    output_.str({});
    output_.clear();
    // Splits at newlines, keeping blank lines: "a\n\nb\n" gives "a", "" and "b", with no extra
    // line for the final newline.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        Add(Line::Kind::Output, text.substr(start, end - start));
        start = end + 1;
    }
}

void ConsoleWindow::Submit(std::string_view line) {
    std::string typed(line);
    while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\t')) typed.pop_back();
    if (typed.empty()) return;
    Add(Line::Kind::Command, "> " + typed);
    // Only a direct repeat is left out; the same command typed after another is stored again.
    if (history_.empty() || history_.back() != typed) history_.push_back(typed);
    historyIndex_ = -1;
    if (!console_) {
        Add(Line::Kind::Error, "the console is not attached to a world");
        return;
    }
    const ConsoleResult result = console_->RunLine(typed);
    // Before the error, so what the command printed ahead of failing stands above it.
    TakeOutput();
    if (!result) Add(Line::Kind::Error, result.error);
}

// An index of -1 means no history entry is shown. With 3 entries, Up goes 2, 1, 0 and stays at 0;
// Down from 2 returns to -1 and leaves the line empty.
int ConsoleWindow::OnInput(ImGuiInputTextCallbackData* data) {
    auto* self = static_cast<ConsoleWindow*>(data->UserData);
    if (data->EventFlag != ImGuiInputTextFlags_CallbackHistory || self->history_.empty()) return 0;
    const int count = static_cast<int>(self->history_.size());
    int& index = self->historyIndex_;
    if (data->EventKey == ImGuiKey_UpArrow)
        index = index < 0 ? count - 1 : std::max(0, index - 1);
    else if (data->EventKey == ImGuiKey_DownArrow)
        index = (index < 0 || index + 1 >= count) ? -1 : index + 1;
    data->DeleteChars(0, data->BufTextLen);
    if (index >= 0) data->InsertChars(0, self->history_[static_cast<size_t>(index)].c_str());
    return 0;
}

void ConsoleWindow::Draw() {
    if (!open_) return;
    ImGui::SetNextWindowSize(ImVec2(720, 360), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowPos(ImVec2(20, 20), ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Console", &open_)) {
        // ImGui requires End even when Begin returns false, as for a collapsed window.
        ImGui::End();
        return;
    }
    // Height kept free below the scrollback for the separator and the input line.
    const float footer = ImGui::GetStyle().ItemSpacing.y + ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginChild("scrollback", ImVec2(0, -footer), false, ImGuiWindowFlags_HorizontalScrollbar);
    for (const Line& line : lines_) {
        ImVec4 colour(0.85f, 0.85f, 0.85f, 1.0f);
        if (line.kind == Line::Kind::Command) colour = ImVec4(0.55f, 0.8f, 1.0f, 1.0f);
        if (line.kind == Line::Kind::Error) colour = ImVec4(1.0f, 0.45f, 0.4f, 1.0f);
        ImGui::PushStyleColor(ImGuiCol_Text, colour);
        // Unformatted, so a % in the text is not read as a format.
        ImGui::TextUnformatted(line.text.c_str());
        ImGui::PopStyleColor();
    }
    // Done after the last line is laid out, and once per request, so the user can scroll back up.
    if (scrollToEnd_) {
        ImGui::SetScrollHereY(1.0f);
        scrollToEnd_ = false;
    }
    ImGui::EndChild();
    ImGui::Separator();
    ImGui::PushItemWidth(-1);
    const ImGuiInputTextFlags flags =
        ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackHistory;
    if (ImGui::InputText("##command", input_, sizeof input_, flags, &ConsoleWindow::OnInput, this)) {
        Submit(input_);
        input_[0] = '\0';
        // Enter takes the focus off the field, so it is asked for again.
        focusInput_ = true;
    }
    ImGui::PopItemWidth();
    if (focusInput_) {
        // -1 means the previous item, so no other widget may come between the input and this call.
        ImGui::SetKeyboardFocusHere(-1);
        focusInput_ = false;
    }
    ImGui::End();
}

}  // namespace cd
