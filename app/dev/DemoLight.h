#pragma once

// The demo lamp's colours.
enum class DemoLight { Red, Amber, Green };
