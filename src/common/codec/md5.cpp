#include "common/codec/md5.h"

#include <cstring>

namespace kbase {

namespace {

inline uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

inline uint32_t LoadLe32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The four round functions in forms with short dependency chains: F selects with one
// and-xor pair; G's two halves have no bits in common, so they are added one at a time
// and the half that does not need b is ready before b is.
#define MD5_F(a, b, c, d, x, k, s) \
  a += (d ^ (b & (c ^ d))) + x + k; a = Rotl(a, s) + b
#define MD5_G(a, b, c, d, x, k, s) \
  a += (c & ~d) + x + k; a += b & d; a = Rotl(a, s) + b
#define MD5_H(a, b, c, d, x, k, s) \
  a += (b ^ c ^ d) + x + k; a = Rotl(a, s) + b
#define MD5_I(a, b, c, d, x, k, s) \
  a += (c ^ (b | ~d)) + x + k; a = Rotl(a, s) + b

// Digests `blocks` whole 64-byte blocks at `p` into `state`.
void Compress(uint32_t state[4], const uint8_t* p, size_t blocks) {
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (; blocks > 0; --blocks, p += 64) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = LoadLe32(p + 4 * i);
    const uint32_t a0 = a, b0 = b, c0 = c, d0 = d;

    MD5_F(a, b, c, d, x[0], 0xd76aa478, 7);   MD5_F(d, a, b, c, x[1], 0xe8c7b756, 12);
    MD5_F(c, d, a, b, x[2], 0x242070db, 17);  MD5_F(b, c, d, a, x[3], 0xc1bdceee, 22);
    MD5_F(a, b, c, d, x[4], 0xf57c0faf, 7);   MD5_F(d, a, b, c, x[5], 0x4787c62a, 12);
    MD5_F(c, d, a, b, x[6], 0xa8304613, 17);  MD5_F(b, c, d, a, x[7], 0xfd469501, 22);
    MD5_F(a, b, c, d, x[8], 0x698098d8, 7);   MD5_F(d, a, b, c, x[9], 0x8b44f7af, 12);
    MD5_F(c, d, a, b, x[10], 0xffff5bb1, 17); MD5_F(b, c, d, a, x[11], 0x895cd7be, 22);
    MD5_F(a, b, c, d, x[12], 0x6b901122, 7);  MD5_F(d, a, b, c, x[13], 0xfd987193, 12);
    MD5_F(c, d, a, b, x[14], 0xa679438e, 17); MD5_F(b, c, d, a, x[15], 0x49b40821, 22);

    MD5_G(a, b, c, d, x[1], 0xf61e2562, 5);   MD5_G(d, a, b, c, x[6], 0xc040b340, 9);
    MD5_G(c, d, a, b, x[11], 0x265e5a51, 14); MD5_G(b, c, d, a, x[0], 0xe9b6c7aa, 20);
    MD5_G(a, b, c, d, x[5], 0xd62f105d, 5);   MD5_G(d, a, b, c, x[10], 0x02441453, 9);
    MD5_G(c, d, a, b, x[15], 0xd8a1e681, 14); MD5_G(b, c, d, a, x[4], 0xe7d3fbc8, 20);
    MD5_G(a, b, c, d, x[9], 0x21e1cde6, 5);   MD5_G(d, a, b, c, x[14], 0xc33707d6, 9);
    MD5_G(c, d, a, b, x[3], 0xf4d50d87, 14);  MD5_G(b, c, d, a, x[8], 0x455a14ed, 20);
    MD5_G(a, b, c, d, x[13], 0xa9e3e905, 5);  MD5_G(d, a, b, c, x[2], 0xfcefa3f8, 9);
    MD5_G(c, d, a, b, x[7], 0x676f02d9, 14);  MD5_G(b, c, d, a, x[12], 0x8d2a4c8a, 20);

    MD5_H(a, b, c, d, x[5], 0xfffa3942, 4);   MD5_H(d, a, b, c, x[8], 0x8771f681, 11);
    MD5_H(c, d, a, b, x[11], 0x6d9d6122, 16); MD5_H(b, c, d, a, x[14], 0xfde5380c, 23);
    MD5_H(a, b, c, d, x[1], 0xa4beea44, 4);   MD5_H(d, a, b, c, x[4], 0x4bdecfa9, 11);
    MD5_H(c, d, a, b, x[7], 0xf6bb4b60, 16);  MD5_H(b, c, d, a, x[10], 0xbebfbc70, 23);
    MD5_H(a, b, c, d, x[13], 0x289b7ec6, 4);  MD5_H(d, a, b, c, x[0], 0xeaa127fa, 11);
    MD5_H(c, d, a, b, x[3], 0xd4ef3085, 16);  MD5_H(b, c, d, a, x[6], 0x04881d05, 23);
    MD5_H(a, b, c, d, x[9], 0xd9d4d039, 4);   MD5_H(d, a, b, c, x[12], 0xe6db99e5, 11);
    MD5_H(c, d, a, b, x[15], 0x1fa27cf8, 16); MD5_H(b, c, d, a, x[2], 0xc4ac5665, 23);

    MD5_I(a, b, c, d, x[0], 0xf4292244, 6);   MD5_I(d, a, b, c, x[7], 0x432aff97, 10);
    MD5_I(c, d, a, b, x[14], 0xab9423a7, 15); MD5_I(b, c, d, a, x[5], 0xfc93a039, 21);
    MD5_I(a, b, c, d, x[12], 0x655b59c3, 6);  MD5_I(d, a, b, c, x[3], 0x8f0ccc92, 10);
    MD5_I(c, d, a, b, x[10], 0xffeff47d, 15); MD5_I(b, c, d, a, x[1], 0x85845dd1, 21);
    MD5_I(a, b, c, d, x[8], 0x6fa87e4f, 6);   MD5_I(d, a, b, c, x[15], 0xfe2ce6e0, 10);
    MD5_I(c, d, a, b, x[6], 0xa3014314, 15);  MD5_I(b, c, d, a, x[13], 0x4e0811a1, 21);
    MD5_I(a, b, c, d, x[4], 0xf7537e82, 6);   MD5_I(d, a, b, c, x[11], 0xbd3af235, 10);
    MD5_I(c, d, a, b, x[2], 0x2ad7d2bb, 15);  MD5_I(b, c, d, a, x[9], 0xeb86d391, 21);

    a += a0; b += b0; c += c0; d += d0;
  }
  state[0] = a; state[1] = b; state[2] = c; state[3] = d;
}

#undef MD5_F
#undef MD5_G
#undef MD5_H
#undef MD5_I

}  // namespace

void Md5::Reset() {
  state_[0] = 0x67452301;
  state_[1] = 0xefcdab89;
  state_[2] = 0x98badcfe;
  state_[3] = 0x10325476;
  length_ = 0;
}

void Md5::Update(const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  const size_t pending = static_cast<size_t>(length_ % 64);
  length_ += size;
  if (pending != 0) {
    const size_t take = size < 64 - pending ? size : 64 - pending;
    std::memcpy(pending_ + pending, p, take);
    p += take;
    size -= take;
    if (pending + take < 64) return;
    Compress(state_, pending_, 1);
  }
  Compress(state_, p, size / 64);
  std::memcpy(pending_, p + size / 64 * 64, size % 64);
}

Md5Digest Md5::Finish() {
  // A 0x80 byte, zeros up to 56 bytes into a block, then the length in bits.
  const uint64_t bits = length_ * 8;
  uint8_t tail[72] = {0x80};
  const size_t pending = static_cast<size_t>(length_ % 64);
  const size_t padding = pending < 56 ? 56 - pending : 120 - pending;
  for (int i = 0; i < 8; ++i) tail[padding + i] = static_cast<uint8_t>(bits >> (8 * i));
  Update(tail, padding + 8);

  Md5Digest digest;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<uint8_t>(state_[i] >> (8 * j));
  }
  Reset();
  return digest;
}

Md5Digest Md5Of(const void* data, size_t size) {
  Md5 md5;
  md5.Update(data, size);
  return md5.Finish();
}

std::string Md5ToHex(const Md5Digest& digest) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(digest.size() * 2);
  for (uint8_t b : digest) {
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 0x0F]);
  }
  return hex;
}

}  // namespace kbase
