/*
 * Turns a collision of this object into a tick sound played by the wheel.
 */
#include "rewards/DotForSound.h"

#include "platform/runtime/TypeBuilder.h"
#include "rewards/FortuneWheel.h"

void DotForSound::OnCollisionEnter(const cd::Collision& /*collision*/) {
    FortuneWheel::Instance()->PlayHitClip();
}

CD_REFLECT(DotForSound) {
    type.Field("pointSprite", &DotForSound::pointSprite);
}
