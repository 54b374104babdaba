// The -lh5- encoder, Huffman code lengths and CRC, checked by reading our archives back with
// liblhasa's decoder.
#include <gtest/gtest.h>

#include <numeric>

#include "lzh_test_support.h"
#include "platform/lzh/crc16.h"
#include "platform/lzh/huffman.h"
#include "platform/lzh/lh5_encoder.h"
#include "platform/lzh/lzh_reader.h"
#include "platform/lzh/lzh_writer.h"

namespace tw::lzh {
namespace {

using lzhtest::RandomBytes;
using lzhtest::RecordLikeText;

TEST(Crc16, MatchesTheArcCheckValue) {
  // 0xBB3D is the standard check value of CRC-16/ARC for "123456789", and an empty input leaves
  // the initial value of zero unchanged.
  EXPECT_EQ(Crc16("123456789"), 0xBB3D);
  EXPECT_EQ(Crc16(""), 0);
  // The second argument carries a previous CRC forward, so hashing "1234" and then "56789" must
  // equal hashing the whole string at once.
  EXPECT_EQ(Crc16("56789", Crc16("1234")), 0xBB3D);  // running CRC over pieces
}

TEST(Crc16, EightBytesAtATimeAgreesWithTheBitwiseDefinition) {
  // Reference version: reflected CRC-16 with polynomial 0xA001, shifting one bit at a time, which
  // the table-driven Crc16 must match exactly.
  auto bitwise = [](std::string_view data, std::uint16_t crc) {
    for (unsigned char byte : data) {
      crc ^= byte;
      for (int bit = 0; bit < 8; ++bit) crc = static_cast<std::uint16_t>((crc & 1) ? (crc >> 1) ^ 0xA001u : crc >> 1);
    }
    return crc;
  };
  std::string data;
  // A fixed-seed linear congruential generator makes the same 300 bytes on every run; bits 16 to
  // 23 of each state become one byte.
  std::uint32_t x = 12345;
  for (int i = 0; i < 300; ++i) {
    x = x * 1103515245u + 12345u;
    data.push_back(static_cast<char>(x >> 16));
  }
  // Start offsets 1, 3 and 7 misalign the data. Lengths 7, 8, 9, 15, 16 and 17 fall just short of,
  // on, and just past eight-byte steps. The largest slice, 7 + 255 = 262, stays inside the 300
  // bytes.
  for (std::size_t start : {0u, 1u, 3u, 7u})
    for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 64u, 255u})
      for (std::uint16_t initial : {std::uint16_t{0}, std::uint16_t{0xBB3D}, std::uint16_t{0xFFFF}}) {
        const std::string_view piece = std::string_view(data).substr(start, length);
        EXPECT_EQ(Crc16(piece, initial), bitwise(piece, initial)) << start << " " << length << " " << initial;
      }
}

// Adds 2^(maxLength - len) for each used length. The lengths form a complete prefix code exactly
// when the sum is 2^maxLength; for example {1, 2, 2} gives 32768 + 16384 + 16384 = 65536. A length
// above maxLength would make the shift negative.
std::uint64_t KraftSum(const std::vector<std::uint8_t>& lengths, int maxLength) {
  std::uint64_t sum = 0;
  for (auto len : lengths)
    if (len) sum += std::uint64_t{1} << (maxLength - len);
  return sum;
}

TEST(HuffmanLengths, FormACompletePrefixCodeWithinTheLimit) {
  // Fibonacci frequencies make the deepest possible tree: 30 symbols would need 29 bits.
  std::vector<std::uint32_t> fib(30);
  fib[0] = fib[1] = 1;
  for (std::size_t i = 2; i < fib.size(); ++i) fib[i] = fib[i - 1] + fib[i - 2];
  const std::vector<std::vector<std::uint32_t>> cases = {
      {5, 5}, {1, 0, 0, 7, 3}, {10, 10, 10, 10}, fib, std::vector<std::uint32_t>(510, 1)};
  for (const auto& freq : cases) {
    auto lengths = HuffmanLengths(freq, 16);
    ASSERT_EQ(lengths.size(), freq.size());
    EXPECT_EQ(KraftSum(lengths, 16), 1u << 16);
    for (std::size_t i = 0; i < freq.size(); ++i) {
      EXPECT_LE(lengths[i], 16);
      // A symbol gets length zero when, and only when, it never occurs.
      EXPECT_EQ(lengths[i] == 0, freq[i] == 0);
    }
  }
}

TEST(HuffmanLengths, SingleOrNoSymbolGivesNoCode) {
  // With one used symbol or none, every length stays zero, so the Kraft sum is 0 rather than 2^16.
  EXPECT_EQ(KraftSum(HuffmanLengths({0, 9, 0}), 16), 0u);
  EXPECT_EQ(KraftSum(HuffmanLengths({0, 0}), 16), 0u);
}

TEST(HuffmanLengths, MoreFrequentSymbolsNeverGetLongerCodes) {
  // The frequencies rank 100, 50, 25, 2, 1 at indices 0, 2, 4, 3, 1. The checks walk that chain
  // through index 3.
  auto lengths = HuffmanLengths({100, 1, 50, 2, 25});
  EXPECT_LE(lengths[0], lengths[2]);
  EXPECT_LE(lengths[2], lengths[4]);
  EXPECT_LE(lengths[4], lengths[3]);
}

TEST(CanonicalCodes, ShorterCodesComeFirst) {
  // Canonical order gives the length-1 symbol 0. Length 2 starts at (0+1)<<1 = 10. Length 3 starts
  // at (10+1)<<1 = 110, and ties are taken in symbol order, so 110 and then 111.
  auto codes = CanonicalCodes({2, 1, 3, 3});
  EXPECT_EQ(codes[1], 0b0);
  EXPECT_EQ(codes[0], 0b10);
  EXPECT_EQ(codes[2], 0b110);
  EXPECT_EQ(codes[3], 0b111);
}

// Packs data as one entry and unpacks it with liblhasa.
std::string RoundTrip(const std::string& data, std::string& method, const Lh5Options& options = {}) {
  std::string archive = BuildArchive({{"data.bin", data, 0}}, options);
  ArchiveReader reader(archive);
  EntryInfo info;
  EXPECT_TRUE(reader.Next(info)) << reader.Error();
  method = info.method;
  std::string out;
  std::string error = reader.ReadData([&](std::string_view piece) {
    out += piece;
    return true;
  });
  EXPECT_EQ(error, "");
  // The archive must hold exactly one entry, and reaching its end must not be reported as an
  // error.
  EXPECT_FALSE(reader.Next(info));
  EXPECT_EQ(reader.Error(), "");
  return out;
}

TEST(Lh5Encoder, RoundTripsThroughLiblhasa) {
  struct Case {
    const char* what;
    std::string data;
    const char* method;
  };
  std::string longRuns;
  // Run lengths cycle from 1 to 37 while letters cycle through 26, so run lengths and bytes pair
  // up in shifting combinations.
  for (int i = 0; i < 300; ++i)
    longRuns += std::string(static_cast<std::size_t>(i % 37 + 1), static_cast<char>('a' + i % 26));
  // Inputs that cannot shrink are expected back as -lh0-. Everything else must come back as -lh5-.
  const std::vector<Case> cases = {
      {"empty", "", "-lh0-"},
      {"one byte", "x", "-lh0-"},
      {"random (stored)", RandomBytes(5000, 1), "-lh0-"},
      {"one repeated byte", std::string(100000, 'z'), "-lh5-"},
      {"two symbols only", std::string(3000, 'a') + std::string(3000, 'b'), "-lh5-"},
      {"runs of every length", longRuns, "-lh5-"},
      {"record-like text", RecordLikeText(40000, 2), "-lh5-"},
      {"many blocks", RecordLikeText(400000, 3), "-lh5-"},
      {"text with random holes", RecordLikeText(20000, 4) + RandomBytes(3000, 5) + RecordLikeText(20000, 6), "-lh5-"},
  };
  for (const auto& c : cases) {
    std::string method;
    EXPECT_EQ(RoundTrip(c.data, method), c.data) << c.what;
    EXPECT_EQ(method, c.method) << c.what;
  }
}

TEST(Lh5Encoder, SmallBlocksAndShortChainsStillDecode) {
  const std::string data = RecordLikeText(50000, 7);
  for (int block : {1, 2, 7, 1000}) {
    std::string method;
    // Each block value, from 1 up to 1000, paired with 4 as the other option, must still decode to
    // the same bytes.
    EXPECT_EQ(RoundTrip(data, method, {4, block}), data) << block;
  }
}

TEST(Lh5Encoder, CompressesRepetitiveText) {
  const std::string data = RecordLikeText(100000, 8);
  EXPECT_LT(Lh5Encode(data).size(), data.size() / 2);
}

TEST(LzhWriter, HeaderSizeNeverEndsInAZeroByte) {
  // Names from 1 to 300 bytes walk the header size across a multiple of 256.
  for (std::size_t len = 1; len < 300; ++len) {
    std::string archive = BuildArchive({{std::string(len, 'n'), "abc", 0}});
    // A zero byte where a header would start marks the end of an LHA archive. A header size whose
    // low byte is zero would therefore hide the entry.
    ASSERT_NE(archive[0], 0) << len;
    ArchiveReader reader(archive);
    EntryInfo info;
    ASSERT_TRUE(reader.Next(info)) << len;
    EXPECT_EQ(info.name, std::string(len, 'n'));
    EXPECT_EQ(info.headerLevel, 2);
  }
}

}  // namespace
}  // namespace tw::lzh
