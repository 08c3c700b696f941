/*
 * A counter whose total lives in the settings store under kPrefsKey, with its fields and
 * operations registered for reflection.
 */
#include "app/dev/DemoCounter.h"

#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

int DemoCounter::step = 1;

void DemoCounter::Start() {
    // Replaces whatever `presses` held with the stored count.
    presses = cd::World::Current().Service<cd::PrefsStore>().GetInt(kPrefsKey);
    Show();
}

void DemoCounter::Press() {
    // `step` is static, so changing it affects every counter.
    presses += step;
    cd::World::Current().Service<cd::PrefsStore>().SetInt(kPrefsKey, presses);
    Show();
}

void DemoCounter::ResetCount() {
    presses = 0;
    // Removes the key instead of storing a zero.
    cd::World::Current().Service<cd::PrefsStore>().DeleteKey(kPrefsKey);
    Show();
}

void DemoCounter::Show() {
    // Without a label the count still changes and is stored.
    if (label) label->text = prefix + std::to_string(presses);
}

CD_REFLECT(DemoCounter) {
    type.Field("label", &DemoCounter::label)
        .Field("prefix", &DemoCounter::prefix)
        .Field("presses", &DemoCounter::presses)
        .Field("paused", &DemoCounter::paused)
        .Op("Press", &DemoCounter::Press)
        .Op("ResetCount", &DemoCounter::ResetCount)
        .Op("Total", &DemoCounter::Total)
        .Op("Half", &DemoCounter::Half)
        .StaticOp("StepSize", &DemoCounter::StepSize)
        .StaticField("step", &DemoCounter::step);
}
