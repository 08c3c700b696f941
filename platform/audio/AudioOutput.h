#pragma once

#include "platform/audio/AudioCommand.h"

namespace cd {

class Component;

// Where the main thread's audio commands go: the SDL device in the desktop player, the silent
// recorder headless. Called on the main thread only.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // `source` is the component whose voice it is (null for listener-wide commands); it is valid
    // during the call only.
    virtual void Send(const AudioCommand& command, const Component* source) = 0;
    // Once a frame, after that frame's commands.
    virtual void Flush() {}
};

}  // namespace cd
