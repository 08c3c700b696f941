#pragma once

namespace cd {

// The targeting sent with a load. The game sends an empty request; options would go here.
struct AdRequest {};

}  // namespace cd
