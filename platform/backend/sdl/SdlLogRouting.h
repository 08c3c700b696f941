#pragma once

namespace cd {

// Sends SDL's own messages, and those of the ALSA library SDL's audio opens, through the game's
// log instead of straight to standard error: without a sound device ALSA alone prints a screenful
// before the game's one warning says there is no sound.
class SdlLogRouting {
  public:
    // Once, before SDL starts a subsystem.
    static void Install();
};

}  // namespace cd
