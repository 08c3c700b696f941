#pragma once

namespace cd {

// How an image fills its rectangle. The numbers are the engine's, so that scene values carry over.
enum class ImageType : int {
    Simple = 0,
    Filled = 3,  // only the part given by fillAmount is drawn
};

}  // namespace cd
