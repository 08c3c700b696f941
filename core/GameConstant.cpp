/*
 * Resolves a layer name once, into a function-local static.
 */
#include "core/GameConstant.h"

#include "platform/runtime/LayerMask.h"

int GameConstant::Layer_Default() {
    static const int layer = cd::LayerMask::NameToLayer("Default");
    return layer;
}
