/*
 * Writes the build number into a text label when the object wakes.
 */
#include "services/BuildIdView.h"

#include <string>

#include "platform/mobile/BuidRuntimeInfo.h"
#include "platform/runtime/TypeBuilder.h"

namespace BuildInfoUtility {

void BuildIdView::Reset() {
    // Awake does no lookup of its own, so _text must be bound by then, either here or through the
    // registered field.
    _text = GetComponent<cd::Text>();
    _text->text = "Build ID: ***";
}

void BuildIdView::Awake() {
    const cd::BuidRuntimeInfo* info = cd::BuidRuntimeInfo::Instance();
    if (!info) return;
    _text->text = "Build ID: " + std::to_string(info->BuildId);
}

}  // namespace BuildInfoUtility

CD_REFLECT_AS(BuildInfoUtility::BuildIdView, BuildIdView) {
    using BuildInfoUtility::BuildIdView;
    type.Field("_text", &BuildIdView::_text).Op("Reset", &BuildIdView::Reset);
}
