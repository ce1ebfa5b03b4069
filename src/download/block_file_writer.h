#pragma once
// Writes a transfer's bytes to an open file in large blocks from a thread of its own, so
// the transfer thread only copies. Under Wine each synchronous write of libcurl's 16 KiB
// pieces costs server round trips that the transfer thread would otherwise wait for.
#include <windows.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "common/win/scoped_thread.h"

namespace kbase {

class BlockFileWriter {
 public:
  static constexpr size_t kBlockSize = 1 << 20;
  // The block being filled and two being written: memory stays bounded whatever the
  // disk's speed, and the transfer waits only when the disk falls behind.
  static constexpr size_t kBlocks = 3;

  // `file` stays the caller's; it must outlive this writer. Writes go to its file pointer,
  // which nobody else moves while the writer lives.
  explicit BlockFileWriter(HANDLE file);
  // Stops the writer; blocks not yet written are dropped (call Finish to keep them).
  ~BlockFileWriter();
  BlockFileWriter(const BlockFileWriter&) = delete;
  BlockFileWriter& operator=(const BlockFileWriter&) = delete;

  // Takes a copy of `size` bytes. False once a write failed since the last Finish: from
  // then on nothing is taken, so the file never gets a gap.
  bool Write(const void* data, size_t size);
  // Writes what is held and waits until the disk has it all. True when every byte taken
  // since the last Finish reached the file; either way the writer then takes bytes again.
  bool Finish();
  // Bytes on disk. After a refused write the file pointer is put back behind them, so
  // whatever came next overwrites a torn tail instead of leaving a gap before it.
  uint64_t written() const;

 private:
  struct Block {
    std::unique_ptr<char[]> data;
    size_t size = 0;
  };

  Block* AcquireBlock();
  bool Submit(Block* block);
  DWORD WriterLoop();

  HANDLE file_;
  LONGLONG start_ = 0;  // the file pointer when the writer was made
  mutable std::mutex lock_;  // guards everything below but current_
  std::condition_variable changed_;
  std::vector<std::unique_ptr<Block>> blocks_;
  std::vector<Block*> free_;
  std::deque<Block*> queue_;
  bool busy_ = false;  // the writer holds a block outside the queue
  bool failed_ = false;
  bool stopping_ = false;
  uint64_t written_ = 0;
  Block* current_ = nullptr;  // the transfer thread's own
  // Last, so it is stopped (by the destructor) before the blocks it writes go.
  ScopedThread thread_;
};

}  // namespace kbase
