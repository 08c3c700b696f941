/*
 * Turns the state of the simulated ads, consent, review and toast services into plain data that a
 * drawing layer can show. Update polls the services and rebuilds that data, so it has to run each
 * frame before drawing. Close and Answer go the other way: they drop the local copy and pass the
 * player's choice to the service. The next Update shows whatever the service then reports.
 */
#include "app/ServiceScreen.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/mobile/SimulatedBannerView.h"
#include "platform/mobile/SimulatedServices.h"

namespace {

const char* Title(cd::AdFormat format) {
    switch (format) {
        case cd::AdFormat::Rewarded:
            return "SIMULATED REWARDED AD \xE2\x80\x94 not a real ad";
        case cd::AdFormat::RewardedInterstitial:
            return "SIMULATED REWARDED INTERSTITIAL AD \xE2\x80\x94 not a real ad";
        case cd::AdFormat::AppOpen:
            return "SIMULATED APP-OPEN AD \xE2\x80\x94 not a real ad";
        default:
            return "SIMULATED INTERSTITIAL AD \xE2\x80\x94 not a real ad";
    }
}

constexpr float kPhoneHeightDp = 400.0f;

const char* ConsentLabel(cd::SimulatedConsent::FormAnswer answer) {
    using A = cd::SimulatedConsent::FormAnswer;
    switch (answer) {
        case A::Consent:
            return "Consent";
        case A::DoNotConsent:
            return "Do not consent";
        case A::Dismiss:
            return "Dismiss";
    }
    // Reached only by a value outside the enumerators; it is labelled like a dismissal.
    return "Dismiss";
}

ServiceScreen::Dialog ConsentDialog() {
    ServiceScreen::Dialog dialog;
    dialog.kind = ServiceScreen::Dialog::Kind::ConsentForm;
    dialog.title = "SIMULATED CONSENT FORM \xE2\x80\x94 not a real form";
    dialog.text = "The game and its partners ask to use your data for personalised ads.";
    const auto& answers = cd::SimulatedConsent::kFormAnswers;
    // Choices keep the order of kFormAnswers because Answer uses the button's index to look up
    // that same array. Sorting or skipping entries here would send the wrong answer.
    for (size_t i = 0; i < answers.size(); ++i) {
        dialog.choices.emplace_back(ConsentLabel(answers[i]));
        if (answers[i] == cd::SimulatedConsent::kDefaultFormAnswer) dialog.defaultChoice = i;
    }
    return dialog;
}

ServiceScreen::Dialog ReviewDialog() {
    ServiceScreen::Dialog dialog;
    dialog.kind = ServiceScreen::Dialog::Kind::ReviewPrompt;
    dialog.title = "SIMULATED REVIEW PROMPT \xE2\x80\x94 not a real store prompt";
    dialog.text = "Enjoying the game? Rate it in the store. (The game is never told what you chose.)";
    const auto& answers = cd::SimulatedReview::kReviewAnswers;
    // As in the consent form, the index of a choice must stay its index in kReviewAnswers.
    for (size_t i = 0; i < answers.size(); ++i) {
        dialog.choices.emplace_back(
            answers[i] == cd::SimulatedReview::ReviewAnswer::Submitted ? "Submit review" : "Not now");
        if (answers[i] == cd::SimulatedReview::kDefaultReviewAnswer) dialog.defaultChoice = i;
    }
    return dialog;
}

}  // namespace

// On a 1920x1080 screen a standard banner is 320 * 2.7 = 864 by 50 * 2.7 = 135 pixels. At Bottom
// it is centred across, x = (1920 - 864) / 2 = 528, and sits at y = 1080 - 135 = 945.
ServiceScreen::Banner ServiceScreen::BannerRect(cd::AdSize size, cd::AdPosition position, glm::vec2 screen) {
    const float dp = screen.y / kPhoneHeightDp;
    glm::vec2 s = size == cd::AdSize::MediumRectangle ? glm::vec2(300.0f, 250.0f) : glm::vec2(320.0f, 50.0f);
    // The limit works on each axis separately, so a narrow screen cuts the width and leaves the
    // height.
    s = glm::min(s * dp, screen);
    using P = cd::AdPosition;
    const bool top = position == P::Top || position == P::TopLeft || position == P::TopRight;
    const bool bottom = position == P::Bottom || position == P::BottomLeft || position == P::BottomRight;
    const bool left = position == P::TopLeft || position == P::BottomLeft;
    const bool right = position == P::TopRight || position == P::BottomRight;
    Banner banner;
    banner.size = s;
    // A position that names no side on an axis is centred on that axis.
    banner.position.x = left ? 0.0f : right ? screen.x - s.x : (screen.x - s.x) * 0.5f;
    banner.position.y = top ? 0.0f : bottom ? screen.y - s.y : (screen.y - s.y) * 0.5f;
    return banner;
}

void ServiceScreen::Update(double now, glm::vec2 screenSize) {
    cd::SimulatedAds& ads = services_.ads();
    if (auto showing = ads.OnScreenAd()) {
        FullScreen screen;
        screen.title = Title(showing->format);
        screen.unitId = showing->unitId;
        screen.rewarded = showing->format == cd::AdFormat::Rewarded ||
                          showing->format == cd::AdFormat::RewardedInterstitial;
        if (screen.rewarded) {
            // `now` must be on the same clock as openedAt. An ad opened at 10 with 5 seconds to
            // show has 3 left at 12, and from 15 on the value stays at 0 and the reward counts as
            // earned.
            screen.rewardIn = std::max(0.0, showing->openedAt + showing->showSeconds - now);
            earned_ = screen.rewardIn <= 0.0;
            screen.closeLabel = earned_ ? "Close (reward earned)" : "Close (no reward)";
        } else {
            earned_ = true;
            screen.closeLabel = "Close";
        }
        fullScreen_ = std::move(screen);
    } else {
        fullScreen_.reset();
    }

    // The consent form first: a real one comes up over everything, the review card waits behind it.
    using Kind = Dialog::Kind;
    std::optional<Kind> waiting;
    if (services_.consent().FormPending())
        waiting = Kind::ConsentForm;
    else if (services_.review().LaunchPending())
        waiting = Kind::ReviewPrompt;
    // The dialog is built again only when its kind changes, so a waiting one keeps its contents
    // between frames. A consent form that arrives while the review card is up replaces it, and the
    // card is rebuilt once the form is answered.
    if (!waiting)
        dialog_.reset();
    else if (!dialog_ || dialog_->kind != *waiting)
        dialog_ = *waiting == Kind::ConsentForm ? ConsentDialog() : ReviewDialog();

    ads.VisibleBanners(visible_);
    // Old entries are reused, so every field of a Banner has to be set in the loop or it would
    // keep last frame's value.
    banners_.resize(visible_.size());
    for (size_t i = 0; i < visible_.size(); ++i) {
        const cd::SimulatedBannerView& view = *visible_[i];
        const bool medium = view.format() == cd::AdFormat::MediumBanner;
        Banner& banner = banners_[i];
        const Banner rect = BannerRect(medium ? cd::AdSize::MediumRectangle : cd::AdSize::Banner,
                                       view.position(), screenSize);
        banner.position = rect.position;
        banner.size = rect.size;
        banner.label =
            fmt::format("SIMULATED {} AD - {}", medium ? "MEDIUM BANNER" : "BANNER", view.unitId());
    }

    const cd::SimulatedToast& toast = services_.toast();
    // Comparing the count and not the text lets the same message shown twice restart the timer. If
    // several toasts came since the last Update, only the latest appears.
    if (toast.count() != toastsSeen_) {
        toastsSeen_ = toast.count();
        toast_ = toast.lastToast();
        toastUntil_ = now + kToastSeconds;
    }
    if (now >= toastUntil_) toast_.clear();
}

// A stale or out-of-range choice is refused before any service is called.
bool ServiceScreen::Answer(size_t choice) {
    if (!dialog_ || choice >= dialog_->choices.size()) return false;
    const Dialog::Kind kind = dialog_->kind;
    // Cleared before the service is told, so code run by the answer no longer finds this dialog
    // waiting. The kind is copied first because the reset destroys it.
    dialog_.reset();
    if (kind == Dialog::Kind::ConsentForm)
        return services_.consent().AnswerForm(cd::SimulatedConsent::kFormAnswers[choice]);
    return services_.review().AnswerReview(cd::SimulatedReview::kReviewAnswers[choice]);
}

bool ServiceScreen::Close() {
    if (!fullScreen_) return false;
    // Uses earned_ as the last Update left it, so the result matches the close label the player
    // saw. Only a rewarded ad can be skipped.
    const bool skip = fullScreen_->rewarded && !earned_;
    fullScreen_.reset();
    return services_.ads().Close(skip);
}
