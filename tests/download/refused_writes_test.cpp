// Downloads on a disk that refuses writes part-way. CTest runs this program with files
// limited to kLimit bytes (file_size_limit.sh), so the refusal comes from the system, in
// the middle of the transfer, while the file writer works behind it.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <algorithm>
#include <string>

#include "common/win/scoped_handle.h"
#include "download/curl_downloader.h"
#include "download/download_file.h"
#include "support/http_test_server.h"
#include "support/log_capture.h"
#include "support/win_test_util.h"

namespace kbase {
namespace {

using test::HttpResponse;

constexpr size_t kLimit = 2560 * 1024;  // as given to file_size_limit.sh in CMakeLists.txt
constexpr size_t kBlock = BlockFileWriter::kBlockSize;

std::string Body(size_t size) {
  std::string body(size, '\0');
  for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>(i * 31 + i / 509);
  return body;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class RefusedWritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without the limit every case below would pass its download and fail confusingly.
    const std::wstring probe = folder_.File(L"limit-probe.bin");
    ScopedHandle file(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file.valid());
    const std::string past_limit(kLimit + 1, 'x');
    DWORD done = 0;
    ASSERT_FALSE(WriteFile(file.get(), past_limit.data(), static_cast<DWORD>(past_limit.size()),
                           &done, nullptr) &&
                 done == past_limit.size())
        << "run under file_size_limit.sh " << kLimit / 1024;
    file.Reset();
    DeleteFileW(probe.c_str());
    ASSERT_TRUE(server_.Start());
  }

  test::HttpTestServer server_;
  test::TempFolder folder_;
  test::LogCapture log_;
};

TEST_F(RefusedWritesTest, DownloadToFileFailsAsARefusedWriteAndDeletesTheFile) {
  const struct {
    const char* name;
    size_t size;
  } kCases[] = {
      // The limit falls in the third of six blocks: the transfer learns of it part-way.
      {"refused in a middle block", 6 * kBlock},
      // The limit falls in the last, short block, written only when the file closes.
      {"refused in the last block", kLimit + 100},
  };
  for (const auto& c : kCases) {
    HttpResponse ok;
    ok.body = Body(c.size);
    ok.chunk = 16384;
    server_.Serve("/pkg", ok);
    const std::wstring path = folder_.File(L"pkg.bin");
    int error = -1;
    EXPECT_EQ(DownloadToFile(server_.Url("/pkg"), path, &error, nullptr, 30), kDownloadFailed)
        << c.name;
    EXPECT_EQ(error, CURLE_WRITE_ERROR) << c.name;
    EXPECT_FALSE(test::FileExists(path)) << c.name;
  }
}

TEST_F(RefusedWritesTest, TheResumableDownloadResumesFromTheBytesReallyOnDisk) {
  const struct {
    const char* name;
    size_t size;
    const char* statuses[2];  // as each attempt logs them
  } kCases[] = {
      {"refused in a middle block", 6 * kBlock, {"0", "0"}},
      // The transfers themselves succeed; the refusal shows when an attempt's last block
      // is written, and the attempt must not count as a success.
      {"refused in the last block", kLimit + 100, {"200", "206"}},
  };
  for (const auto& c : kCases) {
    HttpResponse ok;
    ok.body = Body(c.size);
    ok.chunk = 16384;
    const std::string url_path = "/pkg" + std::to_string(c.size);
    server_.Serve(url_path, ok);
    const std::wstring path = folder_.File(L"pkg.exe");
    KCurlDownloader::Schedule schedule;
    schedule.attempts = 2;
    schedule.attempt_timeout_s = 10;
    const size_t seen = log_.Messages().size();  // the earlier cases' lines
    int error = -1;

    EXPECT_EQ(KCurlDownloader::Download(server_.Url(url_path), path, &error, nullptr, schedule),
              kCurlDownloadAttemptsExhausted)
        << c.name;

    EXPECT_EQ(error, CURLE_WRITE_ERROR) << c.name;
    // The limit falls in the third block, which goes down in part: its bytes below the
    // limit count, and each attempt resumes right there.
    const auto requests = server_.RequestsFor(url_path);
    ASSERT_EQ(requests.size(), 3u) << c.name;  // probe and two attempts
    EXPECT_FALSE(requests[1].HasHeader("Range")) << c.name;
    EXPECT_EQ(requests[2].Header("Range"), "bytes=" + std::to_string(kLimit) + "-") << c.name;
    const auto all = log_.Messages();
    const std::vector<std::string> lines(all.begin() + std::min(seen, all.size()), all.end());
    for (int attempt = 1; attempt <= 2; ++attempt) {
      EXPECT_TRUE(Contains(lines, "DownloadControl -- ExE CurlCode = 23, Count = " +
                                      std::to_string(attempt) +
                                      ", CurrentSize = 2621440, ResCode = " +
                                      c.statuses[attempt - 1]))
          << c.name << ", attempt " << attempt;
    }
    std::string written;
    ASSERT_TRUE(test::ReadWholeFile(path, &written)) << c.name;
    EXPECT_EQ(written.size(), kLimit) << c.name;
    EXPECT_TRUE(written == ok.body.substr(0, kLimit)) << c.name;
  }
}

}  // namespace
}  // namespace kbase
