#pragma once
// ANSI text where no code page exists (the native and fuzz trees): ASCII is kept and
// every other character or byte becomes '?'. The Windows tree converts with the system's
// code page instead (common/win/ansi_text).
#include <string>

namespace kbase {

std::string AsciiFromWide(const std::wstring& text);
std::wstring WideFromAscii(const std::string& text);

}  // namespace kbase
