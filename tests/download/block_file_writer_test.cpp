// The block writer behind the download sinks: bytes arrive whole and in order, and a
// write the disk refuses stops everything after it.
#include <gtest/gtest.h>

#include <string>

#include "common/win/scoped_handle.h"
#include "download/block_file_writer.h"
#include "support/win_test_util.h"

namespace kbase {
namespace {

constexpr size_t kBlock = BlockFileWriter::kBlockSize;

std::string Body(size_t size) {
  std::string body(size, '\0');
  for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>(i * 13 + i / 4093);
  return body;
}

ScopedHandle OpenFile(const std::wstring& path, DWORD access, DWORD disposition) {
  return ScopedHandle(CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

TEST(BlockFileWriterTest, WritesEveryByteInOrderWhateverThePieces) {
  const struct {
    const char* name;
    size_t total;
    size_t piece;
  } kCases[] = {
      {"nothing", 0, 1},
      {"less than a block", 1000, 7},
      {"exactly one block", kBlock, 16384},
      {"block and a byte", kBlock + 1, 16384},
      {"more blocks than the pool, in libcurl's pieces", 7 * kBlock + 12345, 16384},
      {"pieces straddling blocks", 5 * kBlock + 3, kBlock / 3 + 1},
      {"one piece larger than the pool", 4 * kBlock + 5, 4 * kBlock + 5},
  };
  test::TempFolder folder;
  for (const auto& c : kCases) {
    const std::wstring path = folder.File(L"out.bin");
    ScopedHandle file = OpenFile(path, GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_TRUE(file.valid()) << c.name;
    const std::string body = Body(c.total);
    {
      BlockFileWriter writer(file.get());
      for (size_t at = 0; at < body.size(); at += c.piece) {
        const size_t size = std::min(c.piece, body.size() - at);
        ASSERT_TRUE(writer.Write(body.data() + at, size)) << c.name;
      }
      EXPECT_TRUE(writer.Finish()) << c.name;
      EXPECT_EQ(writer.written(), c.total) << c.name;
    }
    file.Reset();
    std::string written;
    ASSERT_TRUE(test::ReadWholeFile(path, &written)) << c.name;
    EXPECT_EQ(written.size(), body.size()) << c.name;
    EXPECT_TRUE(written == body) << c.name;
  }
}

TEST(BlockFileWriterTest, ARefusedWriteFailsLaterWritesAndFinishThenStartsAfresh) {
  test::TempFolder folder;
  const std::wstring path = folder.File(L"read-only.bin");
  ASSERT_TRUE(test::WriteWholeFile(path, ""));
  // A handle without write access: every write reaches the disk and is refused.
  ScopedHandle file = OpenFile(path, GENERIC_READ, OPEN_EXISTING);
  ASSERT_TRUE(file.valid());
  const std::string body = Body(kBlock);
  BlockFileWriter writer(file.get());

  // The pool holds three blocks; the fourth waits for a written one and learns of the
  // refusal, so the failure shows within the transfer, not only at its end.
  bool refused = false;
  for (int i = 0; i < 8 && !refused; ++i) refused = !writer.Write(body.data(), body.size());
  EXPECT_TRUE(refused);
  EXPECT_FALSE(writer.Write("x", 1));  // stays refused until Finish
  EXPECT_FALSE(writer.Finish());
  EXPECT_EQ(writer.written(), 0u);

  // A bad last block shows only in Finish; afterwards bytes are taken again.
  EXPECT_TRUE(writer.Write(body.data(), 100));
  EXPECT_FALSE(writer.Finish());
  EXPECT_TRUE(writer.Write(body.data(), 100));
  EXPECT_FALSE(writer.Finish());
  EXPECT_EQ(writer.written(), 0u);
  file.Reset();
  std::string written;
  ASSERT_TRUE(test::ReadWholeFile(path, &written));
  EXPECT_TRUE(written.empty());
}

TEST(BlockFileWriterTest, DroppingTheWriterWithoutFinishEndsItsThread) {
  test::TempFolder folder;
  ScopedHandle file = OpenFile(folder.File(L"dropped.bin"), GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_TRUE(file.valid());
  const std::string body = Body(3 * kBlock);
  {
    BlockFileWriter writer(file.get());
    EXPECT_TRUE(writer.Write(body.data(), body.size()));
  }  // must return: the destructor stops the writer that may still hold blocks
  SUCCEED();
}

}  // namespace
}  // namespace kbase
