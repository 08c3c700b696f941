#include "platform/ui/Text.h"

#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(Text) {
    type.Field("text", &Text::text).Field("color", &Text::color).Field("fontSize", &Text::fontSize);
}

}  // namespace cd
