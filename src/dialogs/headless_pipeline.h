#pragma once
// The main window's work until the main window exists: the install pipeline driven on the
// calling thread as the window's worker will drive it, with the default install folder.
#include <string>

#include "common/channel_id.h"
#include "main/detector.h"

namespace kbase {

// `popup` (may be null: recommendations declined) answers the load phase's
// recommendations.
void RunHeadlessPipeline(const KChannelId& channel, IRecommendPopup* popup);

// The Program Files folder, or "c:\program files" when it cannot be read, followed by
// "\vesmark\vesmark antivirus\".
std::wstring DefaultInstallPath();

}  // namespace kbase
