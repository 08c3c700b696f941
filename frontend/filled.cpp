/*
 * Animates a stat bar by adding each frame's points to a running count and to the image's fill
 * until the count reaches the endpoint.
 */
#include "frontend/filled.h"

#include <cmath>
#include <string>

#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace {
constexpr float kPointsPerSecond = 60.0f;
}

void filled::OnEnable() {
    const cd::Transform& bar = transform();
    // The parts are found by child position, so reordering the children breaks the bar; a missing
    // child leaves the reference as it was.
    if (bar.childCount() > 0) image = bar.GetChild(0).gameObject().GetComponent<cd::Image>();
    if (bar.childCount() > 1) Parcentagetext = bar.GetChild(1).gameObject().GetComponent<cd::Text>();
}

void filled::Update() {
    if (stratpoint >= static_cast<float>(endpoint)) return;
    const float step = kPointsPerSecond * cd::Time::deltaTime();
    stratpoint += step;
    // The fill runs from 0 to 1 while points run to 100: a 0.02 s frame adds 1.2 points, or 0.012
    // of fill.
    image->SetFillAmount(image->fillAmount() + step / 100.0f);
    Parcentagetext->text = std::to_string(std::lround(image->fillAmount() * 100.0f)) + " /100";
}

void filled::OnDisable() {
    // Resetting here makes the bar grow from 0 again at the next enable.
    stratpoint = 0.0f;
    if (image) image->SetFillAmount(0.0f);
}

void filled::SetEndpoint(int target) {
    stratpoint = 0.0f;
    if (image) image->SetFillAmount(0.0f);
    endpoint = target;
}

CD_REFLECT(filled) {
    type.Field("stratpoint", &filled::stratpoint)
        .Field("endpoint", &filled::endpoint)
        .Field("image", &filled::image)
        .Field("Parcentagetext", &filled::Parcentagetext)
        .Op("SetEndpoint", &filled::SetEndpoint);
}
