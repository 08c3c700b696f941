#pragma once

namespace cd {

// Which of a motorbike's engine loops should play now. A bicycle has none.
enum class BikeEngineSound { None, Idle, Low, High };

}  // namespace cd
