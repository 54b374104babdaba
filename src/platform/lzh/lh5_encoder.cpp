/*
 * Compresses bytes into an -lh5- stream in two passes. FindSymbols turns the data into literals
 * and (length, distance) matches, using hash chains over an 8 KiB window. Lh5Encode cuts that
 * symbol list into blocks. WriteBlock builds fresh Huffman tables for each block and writes them,
 * then the block's codes, all through one BitWriter, most significant bit first. Finish pads the
 * stream to a whole byte.
 */
#include "platform/lzh/lh5_encoder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/lzh/huffman.h"

namespace tw::lzh {
namespace {

constexpr int kWindowBits = 13;
constexpr int kWindowSize = 1 << kWindowBits;  // 8 KiB
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 256;
// 256 literal codes plus one code per match length 3..256 (254 of them) gives 510.
constexpr int kCharCodes = 256 + kMaxMatch - kMinMatch + 1;  // literals and match lengths: 510
constexpr int kCharBits = 9;
// Distances are 1..8191, so the stored distance minus 1 has at most 13 bits; bit counts 0..13 make
// 14 position codes.
constexpr int kPosCodes = kWindowBits + 1;  // 14
constexpr int kPosBits = 4;
constexpr int kLenCodes = 19;  // the table that codes the literal/length code lengths
constexpr int kLenBits = 5;
constexpr int kMaxCodeLength = 16;

// Packs bits into bytes from the high bit down; a byte goes out only once 8 bits are in it.
class BitWriter {
 public:
  void Put(int bits, std::uint32_t value) {
    for (int i = bits - 1; i >= 0; --i) {
      current_ = static_cast<std::uint8_t>((current_ << 1) | ((value >> i) & 1));
      if (++used_ == 8) {
        out_.push_back(static_cast<char>(current_));
        current_ = 0;
        used_ = 0;
      }
    }
  }
  // Example: with 3 bits pending, Put(7) completes one byte and leaves 2, then 6 zero bits end the
  // last byte. Empty input yields a single zero byte.
  std::string Finish() {
    // Seven spare zero bits, as LHA writes them: some decoders look ahead past the last code.
    Put(7, 0);
    if (used_ != 0) Put(8 - used_, 0);
    return std::move(out_);
  }

 private:
  std::string out_;
  std::uint8_t current_ = 0;
  int used_ = 0;
};

struct Symbol {
  std::uint16_t code;      // 0..255 literal, 256.. match of length code - 256 + 3
  std::uint16_t distance;  // match distance minus 1
};

// The bit count of value: 0→0, 1→1, 5→3. The top bit is implied by the code, so only the pc-1
// lower bits are written after it.
int PositionCode(unsigned value) {
  int bits = 0;
  while (value) {
    ++bits;
    value >>= 1;
  }
  return bits;
}

// Finds literals and matches with hash chains and one-step lazy evaluation.
std::vector<Symbol> FindSymbols(std::string_view data, const Lh5Options& options) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(data.data());
  const int n = static_cast<int>(data.size());
  constexpr int kHashBits = 15;
  std::vector<std::int32_t> head(1 << kHashBits, -1);
  std::vector<std::int32_t> prev(n, -1);
  // Reads p[i..i+2]; insertUpTo stops three bytes before the end so this never runs past the data.
  auto hash = [&](int i) { return ((p[i] << 10) ^ (p[i + 1] << 5) ^ p[i + 2]) & ((1 << kHashBits) - 1); };
  int inserted = 0;
  auto insertUpTo = [&](int limit) {
    for (; inserted < limit && inserted + kMinMatch <= n; ++inserted) {
      int h = hash(inserted);
      prev[inserted] = head[h];
      head[h] = inserted;
    }
  };
  auto longest = [&](int pos, int& bestDist) {
    int best = 0;
    if (pos + kMinMatch > n) return 0;
    const int maxLen = std::min(kMaxMatch, n - pos);
    int chain = options.maxChain;
    // Walks strictly older positions via prev[pos], so pos must already be inserted; maxChain
    // bounds the work per search.
    for (int cand = prev[pos]; cand >= 0 && pos - cand < kWindowSize && chain-- > 0; cand = prev[cand]) {
      // A candidate can beat best only if it also matches at offset best; checking that byte first
      // skips most losers cheaply.
      if (p[cand + best] != p[pos + best] || p[cand] != p[pos]) continue;
      int len = 0;
      while (len < maxLen && p[cand + len] == p[pos + len]) ++len;
      if (len > best) {
        best = len;
        bestDist = pos - cand;
        if (len == maxLen) break;
      }
    }
    // A short match far back costs more than its literals.
    if (best == kMinMatch && bestDist > 4096) best = 0;
    return best < kMinMatch ? 0 : best;
  };

  std::vector<Symbol> symbols;
  symbols.reserve(n / 2 + 16);
  int pos = 0;
  int curDist = 0;
  // Position 0 has no predecessors, so the first search always finds nothing and the loop starts
  // with a literal.
  insertUpTo(1);
  int curLen = longest(0, curDist);
  while (pos < n) {
    if (curLen == 0) {
      symbols.push_back({p[pos], 0});
      ++pos;
      insertUpTo(pos + 1);
      curLen = longest(pos, curDist);
      continue;
    }
    // Lazy step: a longer match one byte later wins over this one.
    insertUpTo(pos + 2);
    int nextDist = 0;
    int nextLen = (curLen < kMaxMatch && pos + 1 < n) ? longest(pos + 1, nextDist) : 0;
    // The byte at pos goes out as a literal; the match found at pos+1 is kept, so it is not
    // searched again.
    if (nextLen > curLen) {
      symbols.push_back({p[pos], 0});
      ++pos;
      curLen = nextLen;
      curDist = nextDist;
      continue;
    }
    symbols.push_back({static_cast<std::uint16_t>(256 + curLen - kMinMatch), static_cast<std::uint16_t>(curDist - 1)});
    pos += curLen;
    // Inserts every position the match skipped, so later searches can still find them.
    insertUpTo(pos + 1);
    curLen = pos < n ? longest(pos, curDist) : 0;
  }
  return symbols;
}

// onlySymbol ends as the last used index; it is 0 when nothing is used.
int UsedCount(const std::vector<std::uint32_t>& freq, int& onlySymbol) {
  int used = 0;
  onlySymbol = 0;
  for (std::size_t i = 0; i < freq.size(); ++i)
    if (freq[i]) {
      ++used;
      onlySymbol = static_cast<int>(i);
    }
  return used;
}

int TrimmedCount(const std::vector<std::uint8_t>& lengths) {
  int n = static_cast<int>(lengths.size());
  while (n > 0 && lengths[n - 1] == 0) --n;
  return n;
}

// Walks the literal/length code lengths as the run-length codes of the length table (0: one zero,
// 1: 3..18 zeros, 2: 20.. zeros, k + 2: length k), calling emit(code, extraBits, extraValue).
template <typename Emit>
void WalkCharLengths(const std::vector<std::uint8_t>& lengths, Emit emit) {
  const int n = TrimmedCount(lengths);
  int i = 0;
  while (i < n) {
    int k = lengths[i++];
    if (k != 0) {
      emit(k + 2, 0, 0);
      continue;
    }
    int run = 1;
    while (i < n && lengths[i] == 0) {
      ++i;
      ++run;
    }
    if (run <= 2) {
      for (int r = 0; r < run; ++r) emit(0, 0, 0);
    } else if (run <= 18) {
      // Run 19 fits neither form (code 1 stops at 18, code 2 starts at 20), so it becomes one
      // single zero plus 18 zeros.
      emit(1, 4, run - 3);
    } else if (run == 19) {
      emit(0, 0, 0);
      emit(1, 4, 15);
    } else {
      emit(2, kCharBits, run - 20);
    }
  }
}

// Writes a small table of code lengths (the length table or the position table).
void WriteTableLengths(BitWriter& out, const std::vector<std::uint8_t>& lengths, int countBits, int special) {
  const int n = TrimmedCount(lengths);
  out.Put(countBits, n);
  int i = 0;
  while (i < n) {
    int k = lengths[i++];
    if (k <= 6)
      out.Put(3, k);
    else
      out.Put(k - 3, (1u << (k - 3)) - 2);
    if (i == special) {
      int start = i;
      while (i < 6 && i < n && lengths[i] == 0) ++i;
      out.Put(2, i - start);
    }
  }
}

void WriteBlock(BitWriter& out, const Symbol* symbols, std::size_t count) {
  std::vector<std::uint32_t> charFreq(kCharCodes, 0), posFreq(kPosCodes, 0);
  for (std::size_t i = 0; i < count; ++i) {
    ++charFreq[symbols[i].code];
    if (symbols[i].code >= 256) ++posFreq[PositionCode(symbols[i].distance)];
  }
  // The 16-bit symbol count is why Lh5Encode clamps blockSymbols to 65535.
  out.Put(16, static_cast<std::uint32_t>(count));

  int onlyChar = 0;
  const bool singleChar = UsedCount(charFreq, onlyChar) < 2;
  std::vector<std::uint8_t> charLen = HuffmanLengths(charFreq, kMaxCodeLength);
  // One-symbol form: an empty length table, then the lone literal/length code. Its code length is
  // 0, so the symbols themselves add no bits.
  if (singleChar) {
    out.Put(kLenBits, 0);
    out.Put(kLenBits, 0);
    out.Put(kCharBits, 0);
    out.Put(kCharBits, onlyChar);
  } else {
    std::vector<std::uint32_t> lenFreq(kLenCodes, 0);
    WalkCharLengths(charLen, [&](int code, int, int) { ++lenFreq[code]; });
    int onlyLen = 0;
    // When only one length-table code occurs, it is declared in place of a table and costs no
    // bits, so only the extra bits follow.
    if (UsedCount(lenFreq, onlyLen) < 2) {
      out.Put(kLenBits, 0);
      out.Put(kLenBits, onlyLen);
      out.Put(kCharBits, TrimmedCount(charLen));
      WalkCharLengths(charLen, [&](int, int bits, int value) { out.Put(bits, value); });
    } else {
      std::vector<std::uint8_t> lenLen = HuffmanLengths(lenFreq, kMaxCodeLength);
      std::vector<std::uint16_t> lenCode = CanonicalCodes(lenLen);
      WriteTableLengths(out, lenLen, kLenBits, 3);
      out.Put(kCharBits, TrimmedCount(charLen));
      WalkCharLengths(charLen, [&](int code, int bits, int value) {
        out.Put(lenLen[code], lenCode[code]);
        out.Put(bits, value);
      });
    }
  }

  int onlyPos = 0;
  const bool singlePos = UsedCount(posFreq, onlyPos) < 2;
  std::vector<std::uint8_t> posLen = HuffmanLengths(posFreq, kMaxCodeLength);
  if (singlePos) {
    out.Put(kPosBits, 0);
    out.Put(kPosBits, onlyPos);
  } else {
    WriteTableLengths(out, posLen, kPosBits, -1);
  }

  std::vector<std::uint16_t> charCode = CanonicalCodes(charLen);
  std::vector<std::uint16_t> posCode = CanonicalCodes(posLen);
  for (std::size_t i = 0; i < count; ++i) {
    const Symbol& s = symbols[i];
    out.Put(charLen[s.code], charCode[s.code]);
    if (s.code < 256) continue;
    int pc = PositionCode(s.distance);
    out.Put(posLen[pc], posCode[pc]);
    // pc 0 or 1 means stored distance 0 or 1, which the code alone identifies.
    if (pc > 1) out.Put(pc - 1, s.distance & ((1u << (pc - 1)) - 1));
  }
}

}  // namespace

std::string Lh5Encode(std::string_view data, const Lh5Options& options) {
  std::vector<Symbol> symbols = FindSymbols(data, options);
  const std::size_t blockSize = static_cast<std::size_t>(std::clamp(options.blockSymbols, 1, 65535));
  BitWriter out;
  for (std::size_t start = 0; start < symbols.size(); start += blockSize)
    WriteBlock(out, symbols.data() + start, std::min(blockSize, symbols.size() - start));
  return out.Finish();
}

}  // namespace tw::lzh
