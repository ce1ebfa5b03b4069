#include "support/png_writer.h"

namespace kbase::test {

std::string FramesPng(int frame_width, int height, const std::vector<uint32_t>& colours) {
  const int width = frame_width * static_cast<int>(colours.size());
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = colours[x / frame_width];
  }
  return EncodePng(width, height, pixels);
}

}  // namespace kbase::test
