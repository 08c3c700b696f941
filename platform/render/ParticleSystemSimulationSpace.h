#pragma once

namespace cd {

// Where particles live once emitted: moving with the system's object (Local) or left behind in
// the world (World), as a wake or exhaust smoke is.
enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };

}  // namespace cd
