#pragma once

#include "platform/runtime/MonoBehaviour.h"
#include "platform/ui/Text.h"

namespace BuildInfoUtility {

// Shows this build's number ("Build ID: 10203") from the build information resource; without the
// resource the label keeps what it had.
class BuildIdView : public cd::MonoBehaviour {
  public:
    cd::Ref<cd::Text> _text{"_text"};

    // The editor's reset: take the label of this object and show a placeholder.
    void Reset();
    void Awake() override;
};

}  // namespace BuildInfoUtility
