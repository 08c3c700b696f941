/*
 * Polls the prefs store every frame and rewrites the label only when the reason differs from the
 * one last shown.
 */
#include "frontend/SaveNoticeLine.h"

#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

void SaveNoticeLine::OnEnable() {
    // Writes the label even when the reason is still empty, which Update would take as unchanged.
    Show();
}

void SaveNoticeLine::Update() {
    // Compared in place: nothing is built while the reason stays the same.
    if (cd::World::Current().Service<cd::PrefsStore>().NotSavedReason() != shownReason_) Show();
}

void SaveNoticeLine::Show() {
    const cd::PrefsStore& store = cd::World::Current().Service<cd::PrefsStore>();
    shownReason_ = store.NotSavedReason();
    label->text = store.SaveNotice();
}

CD_REFLECT(SaveNoticeLine) {
    type.Field("label", &SaveNoticeLine::label);
}
