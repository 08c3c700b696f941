#include "ServiceScreen.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "platform/mobile/SimulatedBannerView.h"
#include "platform/mobile/SimulatedServices.h"

namespace {

const char* Title(cd::AdFormat format) {
    switch (format) {
        case cd::AdFormat::Rewarded: return "SIMULATED REWARDED AD \xE2\x80\x94 not a real ad";
        case cd::AdFormat::RewardedInterstitial:
            return "SIMULATED REWARDED INTERSTITIAL AD \xE2\x80\x94 not a real ad";
        case cd::AdFormat::AppOpen: return "SIMULATED APP-OPEN AD \xE2\x80\x94 not a real ad";
        default: return "SIMULATED INTERSTITIAL AD \xE2\x80\x94 not a real ad";
    }
}

constexpr float kPhoneHeightDp = 400.0f;

}  // namespace

ServiceScreen::Banner ServiceScreen::BannerRect(cd::AdSize size, cd::AdPosition position, glm::vec2 screen) {
    const float dp = screen.y / kPhoneHeightDp;
    glm::vec2 s = size == cd::AdSize::MediumRectangle ? glm::vec2(300.0f, 250.0f) : glm::vec2(320.0f, 50.0f);
    s = glm::min(s * dp, screen);
    using P = cd::AdPosition;
    const bool top = position == P::Top || position == P::TopLeft || position == P::TopRight;
    const bool bottom = position == P::Bottom || position == P::BottomLeft || position == P::BottomRight;
    const bool left = position == P::TopLeft || position == P::BottomLeft;
    const bool right = position == P::TopRight || position == P::BottomRight;
    Banner banner;
    banner.size = s;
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
        screen.rewarded =
            showing->format == cd::AdFormat::Rewarded || showing->format == cd::AdFormat::RewardedInterstitial;
        if (screen.rewarded) {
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

    ads.VisibleBanners(visible_);
    banners_.resize(visible_.size());
    for (size_t i = 0; i < visible_.size(); ++i) {
        const cd::SimulatedBannerView& view = *visible_[i];
        const bool medium = view.format() == cd::AdFormat::MediumBanner;
        Banner& banner = banners_[i];
        const Banner rect = BannerRect(medium ? cd::AdSize::MediumRectangle : cd::AdSize::Banner, view.position(),
                                       screenSize);
        banner.position = rect.position;
        banner.size = rect.size;
        banner.label = fmt::format("SIMULATED {} AD - {}", medium ? "MEDIUM BANNER" : "BANNER", view.unitId());
    }

    const cd::SimulatedToast& toast = services_.toast();
    if (toast.count() != toastsSeen_) {
        toastsSeen_ = toast.count();
        toast_ = toast.lastToast();
        toastUntil_ = now + kToastSeconds;
    }
    if (now >= toastUntil_) toast_.clear();
}

bool ServiceScreen::Close() {
    if (!fullScreen_) return false;
    const bool skip = fullScreen_->rewarded && !earned_;
    fullScreen_.reset();
    return services_.ads().Close(skip);
}
