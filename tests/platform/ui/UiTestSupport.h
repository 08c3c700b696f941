#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace cd::test {

// The target of the UI tests' bindings: it writes down every call.
class UiProbe : public MonoBehaviour {
  public:
    std::vector<std::string> calls;
    void GasDown() { calls.push_back("GasDown"); }
    void GasUp() { calls.push_back("GasUp"); }
    void Ping() { calls.push_back("Ping"); }
    void Add(int amount) { calls.push_back("Add " + std::to_string(amount)); }
    void SetLevel(float level) { calls.push_back("SetLevel " + std::to_string(level)); }
    void SetSound(bool on) { calls.push_back(on ? "SetSound on" : "SetSound off"); }
};

// Builds UI objects in the current world, as a scene file would lay them out.
struct Ui {
    static GameObject& MakeCanvas(const char* name, int sortingOrder = 0) {
        GameObject& object = GameObject::Create(name);
        object.AddComponent<RectTransform>();
        auto& canvas = object.AddComponent<Canvas>();
        canvas.sortingOrder = sortingOrder;
        object.AddComponent<CanvasScaler>();  // 1920×1080 reference, matching the width
        return object;
    }

    static GameObject& MakeRect(const char* name, GameObject& parent, glm::vec2 anchorMin,
                                glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position,
                                glm::vec2 sizeDelta) {
        GameObject& object = GameObject::Create(name);
        object.transform().SetParent(&parent.transform(), false);
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = anchorMin;
        rect.anchorMax = anchorMax;
        rect.pivot = pivot;
        rect.anchoredPosition = position;
        rect.sizeDelta = sizeDelta;
        return object;
    }

    // A centred box of the given size at an offset from the parent's centre.
    static GameObject& MakeBox(const char* name, GameObject& parent, glm::vec2 position, glm::vec2 size) {
        return MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    }

    static GameObject& MakeFill(const char* name, GameObject& parent) {
        return MakeRect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    }

    // An image with a button on it, the image its target graphic.
    static Button& MakeButton(const char* name, GameObject& parent, glm::vec2 position, glm::vec2 size) {
        GameObject& object = MakeBox(name, parent, position, size);
        object.AddComponent<Image>();
        return object.AddComponent<Button>();
    }
};

}  // namespace cd::test
