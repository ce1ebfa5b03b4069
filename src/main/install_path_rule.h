#pragma once
// Which install paths the product setup can be given. The path travels inside a quoted
// argument ("installpath=\"...\""), so a quote in it would end the argument early; and a
// folder the setup cannot create would only fail later, inside the setup.
#include <string>

namespace kbase {

// A drive-rooted absolute path ("C:\..."), shorter than 260 characters, whose names hold
// none of the characters Windows refuses in file names (< > : " / | ? * and control
// characters) and do not end in a dot or a space.
bool IsUsableInstallPath(const std::wstring& path);

}  // namespace kbase
