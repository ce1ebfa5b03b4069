#pragma once
// Test images: the program's PNG encoder, and images made of equal frames.
#include <cstdint>
#include <string>
#include <vector>

#include "common/codec/png_encoder.h"

namespace kbase::test {

using kbase::EncodePng;

// An image of `frames` equal-width frames, frame i filled with colours[i].
std::string FramesPng(int frame_width, int height, const std::vector<uint32_t>& colours);

}  // namespace kbase::test
