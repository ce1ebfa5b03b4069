// kinst-report-dump: prints telemetry messages as readable text, for operators.
//   kinst-report-dump [--brief] FILE...
// --brief prints one line per table with the fields that tell what happened.
// Each FILE holds one message body as POSTed to "/c/". The string mask is the one this
// tool was built with (KINST_STRING_MASK); it must match the installer's.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "report/report_decoder.h"

int main(int argc, char** argv) {
  int first = 1;
  const bool brief = argc > 1 && std::string(argv[1]) == "--brief";
  if (brief) ++first;
  if (argc <= first) {
    std::fprintf(stderr, "usage: %s [--brief] FILE...\n", argv[0]);
    return 2;
  }
  int failures = 0;
  for (int i = first; i < argc; ++i) {
    std::ifstream file(argv[i], std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "%s: cannot open\n", argv[i]);
      ++failures;
      continue;
    }
    const std::string body((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    KDirectVestat::DecodedMessage message;
    std::string error;
    if (!KDirectVestat::DecodeMessage(body, &message, &error)) {
      std::fprintf(stderr, "%s: %s\n", argv[i], error.c_str());
      ++failures;
      continue;
    }
    if (brief) {
      std::printf("%s", KDirectVestat::FormatBrief(message).c_str());
    } else {
      std::printf("%s\n%s", argv[i], KDirectVestat::FormatMessage(message).c_str());
    }
  }
  return failures == 0 ? 0 : 1;
}
