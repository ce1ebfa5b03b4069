#pragma once
// Attribute texts of the XML documents the installer reads, as wide text. The Windows
// tree converts with the code pages (common/win/ansi_text); the other trees (tests, fuzz
// targets) decode UTF-8 themselves and keep only the ASCII of ANSI text, every other
// byte becoming '?', so that the document readers build everywhere.
#include <string>

namespace kbase {

std::wstring DocumentTextFromUtf8(const std::string& text);
// The system's ANSI code page, as parts of the configuration document are read.
std::wstring DocumentTextFromAnsi(const std::string& text);

}  // namespace kbase
