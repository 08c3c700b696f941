#pragma once

#include <string>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/MonoBehaviour.h"

// A star-rating panel. Any choice ends the rating prompts for good ("RateUsStatus" = 5); three
// stars or more also open the store review (ReviewObject carries the ReviewManger).
class ReviewHandling : public cd::MonoBehaviour {
  public:
    // The settings key shared by every rating prompt: 0 until the player chose stars, then 5.
    static constexpr const char* RateUsStatus = "RateUsStatus";

    cd::Ref<cd::GameObject> Hand{"Hand"};                  // pointing hand, shown until a star is chosen
    cd::Ref<cd::GameObject> ReviewPannel{"ReviewPannel"};  // the panel itself
    cd::Ref<cd::GameObject> ReviewObject{"ReviewObject"};  // activated to ask for the store review
    std::vector<cd::Ref<cd::GameObject>> AllStars;         // the five stars, left to right

    // A star button: fillAmount from 0 to 1 (0.2 a star).
    void FillStars(float fillAmount);
    // A star button's analytics event, named on the button.
    void starClick(std::string name);
    void LetterClick();

  protected:
    // Between hiding the hand and restoring the volume and time scale.
    virtual void OnStarsChosen() {}

  private:
    cd::Routine ClosePanelSoon();
};
