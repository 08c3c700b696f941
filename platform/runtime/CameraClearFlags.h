#pragma once

namespace cd {

// What a camera clears before it draws, with the engine's numbers.
enum class CameraClearFlags {
    Skybox = 1,      // the sky gradient and depth
    SolidColor = 2,  // the background colour and depth
    Depth = 3,       // depth only: draws over the cameras before it
    Nothing = 4,
};

}  // namespace cd
