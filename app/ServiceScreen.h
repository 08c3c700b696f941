#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/mobile/AdPosition.h"
#include "platform/mobile/AdSize.h"

namespace cd {
class SimulatedServices;
class SimulatedBannerView;
}  // namespace cd

// What the player shows for the simulated mobile services, worked out from the stand-ins' state
// (no drawing here): the full-screen ad that is up with its label and close rule, the visible
// banners as strips, the latest toast for a few seconds, and the consent form or review card that
// waits for the player's answer. Closing and answering go through the stand-ins' own operations,
// so the game sees the same callbacks as from a real ad, form or card.
class ServiceScreen {
  public:
    static constexpr double kToastSeconds = 2.5;

    struct FullScreen {
        std::string title;  // "SIMULATED INTERSTITIAL AD — not a real ad"
        std::string unitId;
        bool rewarded = false;
        double rewardIn = 0.0;   // seconds still to watch for the reward (rewarded only)
        std::string closeLabel;  // "Close", or "Close (no reward)" before the reward is earned
    };
    // A consent form or review card waiting for the player's choice.
    struct Dialog {
        enum class Kind { ConsentForm, ReviewPrompt };
        Kind kind = Kind::ConsentForm;
        std::string title;  // "SIMULATED CONSENT FORM — not a real form"
        std::string text;
        std::vector<std::string> choices;  // button labels, in the stand-in's order of answers
        size_t defaultChoice = 0;          // what Enter or Escape picks
    };
    struct Banner {
        std::string label;
        glm::vec2 position{0.0f}, size{0.0f};  // screen pixels, top-left origin
    };

    explicit ServiceScreen(cd::SimulatedServices& services) : services_(services) {}

    // Reads the stand-ins at real time `now` for a screen of `screenSize` pixels.
    void Update(double now, glm::vec2 screenSize);

    const std::optional<FullScreen>& fullScreen() const { return fullScreen_; }
    // The form or card waiting for an answer; under a full-screen ad it waits until the ad closes.
    const std::optional<Dialog>& dialog() const { return dialog_; }
    const std::vector<Banner>& banners() const { return banners_; }
    // The toast to show now; empty when none.
    const std::string& toast() const { return toast_; }

    // The player closes the ad: a rewarded one closed before it paid gives no reward. False when
    // no ad is up.
    bool Close();
    // The player picks dialog choice `choice` (an index into its choices); false when no dialog
    // waits or there is no such choice.
    bool Answer(size_t choice);
    bool AnswerDefault() { return dialog_ && Answer(dialog_->defaultChoice); }

    // Where a banner of that size sits: dp sizes scaled by the screen (a landscape phone is about
    // 400 dp tall), kept within the screen.
    static Banner BannerRect(cd::AdSize size, cd::AdPosition position, glm::vec2 screenSize);

  private:
    cd::SimulatedServices& services_;
    std::optional<FullScreen> fullScreen_;
    std::optional<Dialog> dialog_;
    std::vector<Banner> banners_;
    std::vector<const cd::SimulatedBannerView*> visible_;
    std::string toast_;
    int toastsSeen_ = 0;
    double toastUntil_ = -1.0;
    bool earned_ = false;
};
