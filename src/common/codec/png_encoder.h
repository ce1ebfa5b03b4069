#pragma once
// A small PNG encoder for pictures the program writes of itself: 8-bit RGBA, no row
// filter, one IDAT chunk.
#include <cstdint>
#include <string>
#include <vector>

namespace kbase {

// Pixels are straight-alpha 0xAARRGGBB, row by row from the top; width * height of them.
// Empty when the sizes do not match the pixels.
std::string EncodePng(int width, int height, const std::vector<uint32_t>& pixels);

}  // namespace kbase
