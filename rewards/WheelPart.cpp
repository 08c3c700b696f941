/*
 * Links one wheel segment to the shared FortuneWheel: Start takes the prize name from it, and the
 * trigger hands it the segment's picture and index.
 */
#include "rewards/WheelPart.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/Image.h"
#include "rewards/FortuneWheel.h"

void WheelPart::Awake() {
    // The pointer may meet the part in the physics step before Start.
    myIndex = transform().GetSiblingIndex();
}

void WheelPart::Start() {
    myIndex = transform().GetSiblingIndex();
    if (!valueText) return;
    const auto wheel = FortuneWheel::Instance();
    // With 8 rewards, a part at index 8 or above gets an empty label instead of reading past the
    // prizes.
    valueText->text = myIndex < wheel->rewardCount() ? wheel->prizes[static_cast<size_t>(myIndex)] : "";
}

void WheelPart::OnTriggerEnter(cd::Collider& /*other*/) {
    const auto wheel = FortuneWheel::Instance();
    cd::AssetRef picture;
    // Without a fifth child or an Image on it, the empty picture is still handed over, replacing
    // the previous part's sprite.
    if (transform().childCount() > kPictureChild)
        if (const auto image = transform().GetChild(kPictureChild).gameObject().GetComponent<cd::Image>())
            picture = image->sprite;
    // Set before the index, so the sprite already matches when SetSelectedReward runs.
    wheel->selectedSprite = picture;
    wheel->SetSelectedReward(myIndex);
}

CD_REFLECT(WheelPart) {
    type.Field("valueText", &WheelPart::valueText).Field("myIndex", &WheelPart::myIndex);
}
