/*
 * Draws what a ServiceScreen holds and feeds button clicks back to it. Banners and the toast go on
 * ImGui's background list, so the ad or dialog window lies over them. A full-screen ad hides a
 * waiting dialog, which is drawn only when no ad is up. Draw must be called between ImGui's
 * NewFrame and Render, after the screen's Update. Clicks are remembered and acted on at the end,
 * when the drawing no longer needs the data they clear.
 */
#include "app/ServiceScreenOverlay.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

#include "app/ServiceScreen.h"
#include "platform/runtime/FloatToInt.h"

namespace {

// Measures with the current font and scale, so set both before calling. A 500 pixel text in an 860
// pixel window starts at 180; text wider than the window starts at 0 and runs off the right side.
void Centered(const char* text) {
    const float width = ImGui::CalcTextSize(text).x;
    ImGui::SetCursorPosX(std::max(0.0f, (ImGui::GetWindowWidth() - width) * 0.5f));
    ImGui::TextUnformatted(text);
}

// The waiting consent form or review card: a labelled box over the dimmed game with a button per
// choice.
void DrawDialog(ServiceScreen& screen, const ServiceScreen::Dialog& dialog, ImFont* large) {
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0.0f, 0.0f), io.DisplaySize, IM_COL32(0, 0, 0, 150));
    // As wide as the title needs, within the window; a title wider than that is drawn smaller.
    const float padding = 24.0f;
    // The title is measured before its font is pushed, so the font is asked directly. The 1.6 must
    // match the scale set for drawing without the large font.
    const float titleWidth =
        large ? large->CalcTextSizeA(large->FontSize, FLT_MAX, 0.0f, dialog.title.c_str()).x
              : ImGui::CalcTextSize(dialog.title.c_str()).x * 1.6f;
    const float widest = io.DisplaySize.x * 0.95f;
    const ImVec2 size(std::min(widest, std::max(860.0f, titleWidth + 3.0f * padding)), 0.0f);
    // On a 1280 pixel wide display the box may take 1216. A 1400 pixel title would need 1472, so
    // the box stays at 1216 and the title shrinks to (1216 - 72) / 1400, about 0.82. The inner max
    // avoids dividing by zero for an empty title.
    const float titleScale = std::min(1.0f, (size.x - 3.0f * padding) / std::max(1.0f, titleWidth));
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    // The zero height leaves the height to fit the content.
    ImGui::SetNextWindowSize(size);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(245, 245, 250, 255));
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(20, 20, 30, 255));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(padding, padding));
    ImGui::Begin("##simulated-dialog", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_AlwaysAutoResize);
    if (large) ImGui::PushFont(large);
    ImGui::SetWindowFontScale((large ? 1.0f : 1.6f) * titleScale);
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(170, 40, 30, 255));
    Centered(dialog.title.c_str());
    ImGui::PopStyleColor();
    if (large) ImGui::PopFont();
    ImGui::SetWindowFontScale(1.25f);
    ImGui::Spacing();
    ImGui::Separator();
    ImGui::Spacing();
    // Zero wraps the text at the right edge of the window's content.
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(dialog.text.c_str());
    ImGui::PopTextWrapPos();
    ImGui::Spacing();
    ImGui::Spacing();
    const ImGuiStyle& style = ImGui::GetStyle();
    const float count = static_cast<float>(dialog.choices.size());
    // Splits the row evenly after taking out the gaps: 812 pixels with three choices and 8 pixel
    // spacing give (812 - 16) / 3, about 265 each. There must be at least one choice.
    const float width = (ImGui::GetContentRegionAvail().x - style.ItemSpacing.x * (count - 1.0f)) / count;
    std::optional<size_t> picked;
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 255, 255, 255));
    for (size_t i = 0; i < dialog.choices.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        const bool isDefault = i == dialog.defaultChoice;
        ImGui::PushStyleColor(ImGuiCol_Button,
                              isDefault ? IM_COL32(45, 75, 170, 255) : IM_COL32(85, 95, 120, 255));
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered,
                              isDefault ? IM_COL32(65, 100, 210, 255) : IM_COL32(110, 122, 155, 255));
        ImGui::PushStyleColor(ImGuiCol_ButtonActive, IM_COL32(30, 50, 120, 255));
        if (ImGui::Button(dialog.choices[i].c_str(), ImVec2(width, 48.0f))) picked = i;
        ImGui::PopStyleColor(3);
    }
    ImGui::PopStyleColor();
    ImGui::Spacing();
    Centered(fmt::format("Enter or Escape: {}", dialog.choices[dialog.defaultChoice]).c_str());
    ImGui::End();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(2);
    // Answer resets the optional that `dialog` refers to, so it waits until nothing below reads
    // the dialog and the window and style stacks are closed.
    if (picked) screen.Answer(*picked);
}

}  // namespace

void ServiceScreenOverlay::Draw(ServiceScreen& screen, ImFont* large) {
    const ImGuiIO& io = ImGui::GetIO();
    ImDrawList* back = ImGui::GetBackgroundDrawList();
    for (const ServiceScreen::Banner& banner : screen.banners()) {
        const ImVec2 min(banner.position.x, banner.position.y);
        const ImVec2 max(min.x + banner.size.x, min.y + banner.size.y);
        back->AddRectFilled(min, max, IM_COL32(250, 220, 60, 235));
        back->AddRect(min, max, IM_COL32(40, 40, 40, 255), 0.0f, 0, 2.0f);
        const ImVec2 size = ImGui::CalcTextSize(banner.label.c_str());
        back->AddText(
            ImVec2(min.x + (banner.size.x - size.x) * 0.5f, min.y + (banner.size.y - size.y) * 0.5f),
            IM_COL32(20, 20, 20, 255), banner.label.c_str());
    }
    if (!screen.toast().empty()) {
        const std::string& text = screen.toast();
        const ImVec2 size = ImGui::CalcTextSize(text.c_str());
        // The box is the text plus 16 pixels at each side and 10 above and below, centred at 85%
        // of the height. For a 200x14 text on 1280x720 it runs from (524, 595) to (756, 629).
        const ImVec2 min((io.DisplaySize.x - size.x) * 0.5f - 16.0f,
                         io.DisplaySize.y * 0.85f - size.y * 0.5f - 10.0f);
        const ImVec2 max(min.x + size.x + 32.0f, min.y + size.y + 20.0f);
        back->AddRectFilled(min, max, IM_COL32(30, 30, 30, 220), 12.0f);
        back->AddText(ImVec2(min.x + 16.0f, min.y + 10.0f), IM_COL32(255, 255, 255, 255), text.c_str());
    }

    const auto& ad = screen.fullScreen();
    if (!ad) {
        if (const auto& dialog = screen.dialog()) DrawDialog(screen, *dialog, large);
        return;
    }
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(24, 28, 48, 255));
    ImGui::Begin("##simulated-ad", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    // Whichever branch is taken here must be undone by the matching one after the title, or the
    // font stack is left unbalanced.
    if (large)
        ImGui::PushFont(large);
    else
        ImGui::SetWindowFontScale(2.0f);
    ImGui::SetCursorPosY(io.DisplaySize.y * 0.3f);
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 210, 80, 255));
    Centered(ad->title.c_str());
    ImGui::PopStyleColor();
    if (large)
        ImGui::PopFont();
    else
        ImGui::SetWindowFontScale(1.5f);
    ImGui::Spacing();
    Centered(fmt::format("ad unit: {}", ad->unitId).c_str());
    if (ad->rewarded) {
        ImGui::Spacing();
        // Rounding up shows 2.3 seconds as 3 and keeps the countdown at 1 or more until the reward
        // is earned. The formatted string lives until Centered returns, so its c_str() is valid
        // there.
        Centered(ad->rewardIn > 0.0
                     ? fmt::format("Reward in {} s", cd::FloatToInt::Ceil(ad->rewardIn)).c_str()
                     : "Reward earned");
    }
    ImGui::Spacing();
    ImGui::Spacing();
    // Grows with the label so a long one fits: 280 pixels of text give a 320 pixel button, while a
    // short label gets the 240 minimum.
    const ImVec2 button(std::max(240.0f, ImGui::CalcTextSize(ad->closeLabel.c_str()).x + 40.0f), 56.0f);
    ImGui::SetCursorPosX((io.DisplaySize.x - button.x) * 0.5f);
    const bool close = ImGui::Button(ad->closeLabel.c_str(), button);
    ImGui::Spacing();
    Centered("Enter or Escape closes it");
    ImGui::End();
    ImGui::PopStyleColor();
    // Close resets the optional behind `ad`, so it has to come after the last use of `ad`.
    if (close) screen.Close();
}
