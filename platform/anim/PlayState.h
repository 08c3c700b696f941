#pragma once

namespace cd {

enum class PlayState { Paused, Playing };

}  // namespace cd
