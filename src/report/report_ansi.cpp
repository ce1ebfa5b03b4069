#include "report/report_ansi.h"

#ifdef _WIN32
#include "common/win/ansi_text.h"
#else
#include "common/ascii_text.h"
#endif

namespace KDirectVestat {

#ifdef _WIN32

std::string ReportTextToAnsi(const std::wstring& text) { return kbase::ToAnsi(text); }
std::wstring ReportTextFromAnsi(const std::string& text) { return kbase::FromAnsi(text); }

#else

std::string ReportTextToAnsi(const std::wstring& text) { return kbase::AsciiFromWide(text); }
std::wstring ReportTextFromAnsi(const std::string& text) { return kbase::WideFromAscii(text); }

#endif

}  // namespace KDirectVestat
