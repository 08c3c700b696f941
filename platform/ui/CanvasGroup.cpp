/*
 * Registers the canvas group's alpha, interaction, touch blocking and parent settings as reflected
 * fields under their member names.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(CanvasGroup) {
    type.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace cd
