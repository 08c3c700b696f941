#include "ServiceScreenOverlay.h"

#include <fmt/format.h>
#include <imgui.h>

#include <cmath>

#include "ServiceScreen.h"

namespace {

void Centered(const char* text) {
    const float width = ImGui::CalcTextSize(text).x;
    ImGui::SetCursorPosX(std::max(0.0f, (ImGui::GetWindowWidth() - width) * 0.5f));
    ImGui::TextUnformatted(text);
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
        back->AddText(ImVec2(min.x + (banner.size.x - size.x) * 0.5f, min.y + (banner.size.y - size.y) * 0.5f),
                      IM_COL32(20, 20, 20, 255), banner.label.c_str());
    }
    if (!screen.toast().empty()) {
        const std::string& text = screen.toast();
        const ImVec2 size = ImGui::CalcTextSize(text.c_str());
        const ImVec2 min((io.DisplaySize.x - size.x) * 0.5f - 16.0f, io.DisplaySize.y * 0.85f - size.y * 0.5f - 10.0f);
        const ImVec2 max(min.x + size.x + 32.0f, min.y + size.y + 20.0f);
        back->AddRectFilled(min, max, IM_COL32(30, 30, 30, 220), 12.0f);
        back->AddText(ImVec2(min.x + 16.0f, min.y + 10.0f), IM_COL32(255, 255, 255, 255), text.c_str());
    }

    const auto& ad = screen.fullScreen();
    if (!ad) return;
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(24, 28, 48, 255));
    ImGui::Begin("##simulated-ad", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    if (large) ImGui::PushFont(large);
    else ImGui::SetWindowFontScale(2.0f);
    ImGui::SetCursorPosY(io.DisplaySize.y * 0.3f);
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 210, 80, 255));
    Centered(ad->title.c_str());
    ImGui::PopStyleColor();
    if (large) ImGui::PopFont();
    else ImGui::SetWindowFontScale(1.5f);
    ImGui::Spacing();
    Centered(fmt::format("ad unit: {}", ad->unitId).c_str());
    if (ad->rewarded) {
        ImGui::Spacing();
        Centered(ad->rewardIn > 0.0 ? fmt::format("Reward in {} s", static_cast<int>(std::ceil(ad->rewardIn))).c_str()
                                    : "Reward earned");
    }
    ImGui::Spacing();
    ImGui::Spacing();
    const ImVec2 button(std::max(240.0f, ImGui::CalcTextSize(ad->closeLabel.c_str()).x + 40.0f), 56.0f);
    ImGui::SetCursorPosX((io.DisplaySize.x - button.x) * 0.5f);
    const bool close = ImGui::Button(ad->closeLabel.c_str(), button);
    ImGui::Spacing();
    Centered("Enter or Escape closes it");
    ImGui::End();
    ImGui::PopStyleColor();
    if (close) screen.Close();
}
