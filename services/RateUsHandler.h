#pragma once

#include "services/ReviewHandling.h"

// The gameplay HUD's rating panel: a star rating as ReviewHandling takes it, which also stops the
// HUD from offering its rate-us panel again.
class RateUsHandler : public ReviewHandling {
  protected:
    void OnStarsChosen() override;
};
