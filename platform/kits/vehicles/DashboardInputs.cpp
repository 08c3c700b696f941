/*
 * Copies one car's speed, revs and gear into public fields each frame, then writes the two labels
 * from those fields when a shown value has changed.
 */
#include "platform/kits/vehicles/DashboardInputs.h"

#include <cmath>
#include <string>

#include "platform/kits/vehicles/CarController.h"
#include "platform/runtime/FloatToInt.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/Text.h"

namespace cd {

CD_REFLECT(DashboardInputs) {
    type.Field("carController", &DashboardInputs::carController)
        .Field("speedText", &DashboardInputs::speedText)
        .Field("gearText", &DashboardInputs::gearText)
        .Field("KMH", &DashboardInputs::KMH)
        .Field("RPM", &DashboardInputs::RPM)
        .Field("Gear", &DashboardInputs::Gear);
}

void DashboardInputs::Update() {
    const CarController* car = carController.get();
    // Chosen afresh each frame and not stored in carController, so the readout moves on when
    // another car becomes the first enabled one.
    if (!car && !CarController::enabledCars().empty()) car = CarController::enabledCars().front();
    if (!car) {
        KMH = RPM = 0.0f;
        Gear = 0;
        engineRunning = false;
    } else {
        KMH = car->speed;
        RPM = car->engineRPM;
        Gear = car->currentGear;
        engineRunning = car->engineRunning;
    }
    Show();
}

void DashboardInputs::Show() {
    // Labels change only when what they show does, so a steady speed builds no strings.
    const int speed = FloatToInt::Truncate(std::round(KMH));
    // The shown value is recorded only when a label exists to take it, so a label assigned later
    // is still filled on the next frame.
    if (Text* label = speedText.get(); label && speed != shownSpeed_) {
        label->text = std::to_string(speed);
        shownSpeed_ = speed;
    }
    if (Text* label = gearText.get(); label && Gear != shownGear_) {
        label->text = Gear < 0 ? "R" : Gear == 0 ? "N" : std::to_string(Gear);
        shownGear_ = Gear;
    }
}

}  // namespace cd
