#pragma once

// OpenGL 3.3 core entry points, straight from the system's libGL (GLVND exports every core
// function), so no loader library is needed on the desktop.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
