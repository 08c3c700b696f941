#pragma once

struct ImFont;
class ServiceScreen;

// Draws the simulated service screens with Dear ImGui inside the player's ImGui frame: a
// full-window labelled screen with a Close button for a full-screen ad, labelled strips for the
// banners, the toast near the bottom, and a labelled dialog with a button per choice for a waiting
// consent form or review card. `large` is the big face for titles (null: the default
// font, scaled).
class ServiceScreenOverlay {
  public:
    static void Draw(ServiceScreen& screen, ImFont* large);
};
