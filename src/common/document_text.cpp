#include "common/document_text.h"

#ifdef _WIN32
#include "common/win/ansi_text.h"
#else
#include "common/ascii_text.h"
#include "common/utf8_text.h"
#endif

namespace kbase {

#ifdef _WIN32

std::wstring DocumentTextFromUtf8(const std::string& text) { return FromUtf8(text); }

std::wstring DocumentTextFromAnsi(const std::string& text) { return FromAnsi(text); }

#else

std::wstring DocumentTextFromUtf8(const std::string& text) { return WideFromUtf8(text); }

std::wstring DocumentTextFromAnsi(const std::string& text) { return WideFromAscii(text); }

#endif

}  // namespace kbase
