#pragma once
// Pictures of a window at the stages it passes, for the demo and for tests that run the
// installer as a whole: when the environment variable KINST_STAGE_PICTURES names a
// folder, each stage is painted and written there as "<nn>_<stage>.png", numbered in
// order. Only builds made with stage pictures call this.
#include <string>

#include "ui/vw_dialog_view.h"

namespace kbase {

inline constexpr wchar_t kStagePicturesVariable[] = L"KINST_STAGE_PICTURES";

// Writes the view's freshly painted back buffer; nothing when the variable is not set.
void SaveStagePicture(CVwViewImpl& view, const std::string& stage);

}  // namespace kbase
