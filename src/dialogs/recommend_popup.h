#pragma once
// The pipeline's recommendation question answered by the pop-up window, shown modally on
// the thread that asks. A silent run shows nothing and declines.
#include "main/detector.h"

namespace kbase {

class KRecommendPopup : public IRecommendPopup {
 public:
  explicit KRecommendPopup(bool silent) : silent_(silent) {}
  int Show() override;

 private:
  bool silent_;
};

}  // namespace kbase
