/*
 * Sorts components into UI kinds, returned as a byte of flags, at the cost of one round of
 * dynamic_casts per concrete type. UIKindsOf looks the type up in a table that lives as long as
 * the program; on a miss Classify works the flags out and the table keeps them.
 */
#include "platform/ui/UIKind.h"

#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace cd {

namespace {

uint8_t Classify(const Component& c) {
    uint8_t kinds = 0;
    // The tests are independent, not an else chain: one type can match several and must carry a
    // bit for each.
    if (dynamic_cast<const RectTransform*>(&c)) kinds |= kUIRectTransform;
    if (dynamic_cast<const Canvas*>(&c)) kinds |= kUICanvas;
    if (dynamic_cast<const CanvasGroup*>(&c)) kinds |= kUICanvasGroup;
    if (dynamic_cast<const Graphic*>(&c)) kinds |= kUIGraphic;
    if (dynamic_cast<const Image*>(&c)) kinds |= kUIImage;
    if (dynamic_cast<const Text*>(&c)) kinds |= kUIText;
    if (dynamic_cast<const Selectable*>(&c)) kinds |= kUISelectable;
    if (dynamic_cast<const PointerHandler*>(&c)) kinds |= kUIPointerHandler;
    return kinds;
}

}  // namespace

uint8_t UIKindsOf(const Component& component) {
    // One entry per concrete type (per type_info object): a handful, looked up by address.
    static std::vector<std::pair<const std::type_info*, uint8_t>> known;
    const std::type_info* type = &typeid(component);
    for (const auto& [seen, kinds] : known)
        if (seen == type) return kinds;
    const uint8_t kinds = Classify(component);
    known.emplace_back(type, kinds);
    return kinds;
}

}  // namespace cd
