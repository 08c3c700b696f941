/*
 * Registers the graphic's colour and touch switch by name for reflection.
 */
#include "platform/ui/Graphic.h"

#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(Graphic) {
    type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace cd
