// Builds as players lay them, and a hostile one, as stored build texts (the game's own
// writer), for the benchmarks and the stored builds of scripts/bench:
//   layers  layer on layer over the plate, each layer of slots four cells by two holding one
//           brick-high brick of a mixed kind and colour (200 a layer)
//   dense   full layers of every kind packed side by side over the whole plate, each turned
//           by a random quarter and in a random colour (the same seed every run)
//   tall    25 stacks of 2x2 bricks, as high as the count makes them
//   pile    every brick at one position (a hostile build)
#pragma once

#include <string>
#include <string_view>

namespace tess::bench {

bool isLayout(std::string_view name);
// The stored text of a build of `bricks` bricks in the layout (`isLayout(layout)`).
std::string buildText(std::string_view layout, int bricks);

}  // namespace tess::bench
