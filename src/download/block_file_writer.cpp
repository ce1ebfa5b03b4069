#include "download/block_file_writer.h"

#include <algorithm>
#include <cstring>

namespace kbase {

BlockFileWriter::BlockFileWriter(HANDLE file) : file_(file) {
  LARGE_INTEGER here = {};
  if (SetFilePointerEx(file_, LARGE_INTEGER{}, &here, FILE_CURRENT)) start_ = here.QuadPart;
}

BlockFileWriter::~BlockFileWriter() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
  // The writer waits on the condition, not on the stop event; it ends once told above.
  thread_.Wait(INFINITE);
}

bool BlockFileWriter::Write(const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    if (current_ == nullptr) {
      current_ = AcquireBlock();
      if (current_ == nullptr) return false;
    }
    const size_t take = std::min(size, kBlockSize - current_->size);
    memcpy(current_->data.get() + current_->size, bytes, take);
    current_->size += take;
    bytes += take;
    size -= take;
    if (current_->size == kBlockSize) {
      Block* full = current_;
      current_ = nullptr;
      if (!Submit(full)) return false;
    }
  }
  std::lock_guard<std::mutex> hold(lock_);
  return !failed_;
}

bool BlockFileWriter::Finish() {
  if (current_ != nullptr) {
    Block* last = current_;
    current_ = nullptr;
    if (last->size > 0) {
      Submit(last);
    } else {
      std::lock_guard<std::mutex> hold(lock_);
      free_.push_back(last);
    }
  }
  std::unique_lock<std::mutex> hold(lock_);
  changed_.wait(hold, [this] { return queue_.empty() && !busy_; });
  const bool ok = !failed_;
  failed_ = false;
  return ok;
}

uint64_t BlockFileWriter::written() const {
  std::lock_guard<std::mutex> hold(lock_);
  return written_;
}

BlockFileWriter::Block* BlockFileWriter::AcquireBlock() {
  std::unique_lock<std::mutex> hold(lock_);
  changed_.wait(hold, [this] { return failed_ || !free_.empty() || blocks_.size() < kBlocks; });
  if (failed_) return nullptr;
  Block* block = nullptr;
  if (!free_.empty()) {
    block = free_.back();
    free_.pop_back();
  } else {
    blocks_.push_back(std::make_unique<Block>());
    block = blocks_.back().get();
    block->data.reset(new (std::nothrow) char[kBlockSize]);
    if (!block->data) {
      blocks_.pop_back();
      failed_ = true;
      return nullptr;
    }
  }
  block->size = 0;
  return block;
}

bool BlockFileWriter::Submit(Block* block) {
  std::unique_lock<std::mutex> hold(lock_);
  if (failed_) {
    free_.push_back(block);
    return false;
  }
  queue_.push_back(block);
  // Started on the first block, so a small download never makes a thread.
  if (!thread_.running() && !thread_.Start([this] { return WriterLoop(); })) {
    queue_.pop_back();
    free_.push_back(block);
    failed_ = true;
    return false;
  }
  hold.unlock();
  changed_.notify_all();
  return true;
}

DWORD BlockFileWriter::WriterLoop() {
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    changed_.wait(hold, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return 0;
    Block* block = queue_.front();
    queue_.pop_front();
    // After a failure the rest is dropped: written on, it would sit past a gap.
    const bool skip = failed_;
    busy_ = true;
    hold.unlock();
    DWORD done = 0;
    if (!skip &&
        !WriteFile(file_, block->data.get(), static_cast<DWORD>(block->size), &done, nullptr)) {
      // A refused write may still have put part of the block down; none of it counts.
      done = 0;
      LARGE_INTEGER behind;
      behind.QuadPart = start_ + static_cast<LONGLONG>(written_);  // only this thread adds
      SetFilePointerEx(file_, behind, nullptr, FILE_BEGIN);
    }
    hold.lock();
    // A short write counts what reached the disk and stops the rest.
    written_ += done;
    if (done != block->size) failed_ = true;
    busy_ = false;
    free_.push_back(block);
    changed_.notify_all();
  }
}

}  // namespace kbase
