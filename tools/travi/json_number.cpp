#include "tools/travi/json_number.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The shortest round-trip significand and exponent come from libfmt's
// Dragonbox, compiled in from the headers (the library's own formatting is
// slower than std::to_chars here; its digit search is twice as fast). The
// function sits in fmt's detail namespace of the Debian package's version.
// Its full table of powers of ten (10 kB) is read as it is, not rebuilt
// from a compressed one by multiplications at every number.
#define FMT_USE_FULL_CACHE_DRAGONBOX 1
#include <fmt/format.h>

namespace travi {
namespace {

// std::chars_format::general writes numbers below 10^6 (and from 1e-4 on)
// without an exponent, whatever the count of their digits.
constexpr int GENERAL_PLAIN_BELOW = 6;

// "00" to "99", two digits written in one move.
struct DigitPairs {
  char text[200];
  constexpr DigitPairs() : text() {
    for (int i = 0; i < 100; ++i) {
      text[2 * i] = static_cast<char>('0' + i / 10);
      text[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
constexpr DigitPairs PAIRS;

void put_pair(char* at, unsigned value) { std::memcpy(at, PAIRS.text + 2 * value, 2); }

// 10^0 to 10^19, all that a 64-bit word holds.
constexpr std::array<std::uint64_t, 20> POWERS_OF_TEN = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) p = power, power *= 10;
  return powers;
}();

// The count of decimal digits of `value` (1 for 0): log10 of 2 to its bit
// width (1233 / 4096 is just below log10 2) is the count or one less.
int digit_count(std::uint64_t value) {
  value |= 1;  // a power of ten is even: its odd neighbour has its digits
  const int guess = static_cast<int>(std::bit_width(value)) * 1233 >> 12;
  return guess + (value >= POWERS_OF_TEN[guess]);
}

// The eight digits of `value` (below 10^8, leading zeros and all) stored at
// `at` at once: the value is split into halves, quarters and digits, each
// part in its own lane of one 64-bit word, the quotients by 100 and by 10
// taken as products by their reciprocals (exact for parts below 10^4 and
// 10^2), the first digit in the lowest byte.
[[gnu::always_inline]] inline void put_eight_digits(char* at, std::uint32_t value) {
  std::uint64_t lanes = value / 10000 | static_cast<std::uint64_t>(value % 10000) << 32;
  const std::uint64_t hundreds = (lanes * 10486) >> 20 & 0x0000007f0000007f;
  lanes = hundreds | (lanes - hundreds * 100) << 16;
  const std::uint64_t tens = (lanes * 103) >> 10 & 0x000f000f000f000f;
  lanes = tens | (lanes - tens * 10) << 8;
  lanes += 0x3030303030303030;
  std::memcpy(at, &lanes, 8);
}

// A double's shortest significand has at most this many digits.
constexpr int MOST_DIGITS = 17;

#if defined(__SSE2__)
// The digits of two parts below 10^4, each in four 16-bit lanes: the part
// (times 4) in every lane of its four, quotients by 1000, 100, 10 and 1 as
// two high products (by reciprocals, then by a power of two for the shift
// each lane needs; exact below 10^4, checked on every part), less ten
// times the quotient of the lane before.
inline __m128i digits_of_lanes(__m128i lanes) {
  const __m128i reciprocals = _mm_setr_epi16(8389, 5243, 13108, -32768, 8389, 5243, 13108, -32768);
  const __m128i shifts = _mm_setr_epi16(128, 2048, 8192, -32768, 128, 2048, 8192, -32768);
  const __m128i quotients = _mm_mulhi_epu16(_mm_mulhi_epu16(lanes, reciprocals), shifts);
  return _mm_sub_epi16(quotients, _mm_slli_epi64(_mm_mullo_epi16(quotients, _mm_set1_epi16(10)), 16));
}

// The sixteen digits of two halves below 10^8, as characters. Both halves
// are split at 10^4 at once, in the two 64-bit lanes of one register (the
// quotient as a product by a reciprocal, exact below 2^32, as a compiler
// divides), each part times 4 in a 16-bit lane, and each part spread over
// four lanes of its half's register.
inline __m128i sixteen_digits(std::uint32_t high, std::uint32_t low) {
  const __m128i halves = _mm_unpacklo_epi64(_mm_cvtsi32_si128(static_cast<int>(high)),
                                            _mm_cvtsi32_si128(static_cast<int>(low)));
  const __m128i quotients = _mm_srli_epi64(_mm_mul_epu32(halves, _mm_set1_epi32(static_cast<int>(0xd1b71759))), 45);
  const __m128i remainders = _mm_sub_epi32(halves, _mm_mul_epu32(quotients, _mm_set1_epi32(10000)));
  const __m128i parts = _mm_or_si128(_mm_slli_epi32(quotients, 2), _mm_slli_epi32(remainders, 18));
  const __m128i first = _mm_shuffle_epi32(_mm_shufflelo_epi16(parts, _MM_SHUFFLE(1, 1, 0, 0)), _MM_SHUFFLE(1, 1, 0, 0));
  const __m128i second = _mm_shuffle_epi32(_mm_shufflehi_epi16(parts, _MM_SHUFFLE(1, 1, 0, 0)), _MM_SHUFFLE(3, 3, 2, 2));
  return _mm_add_epi8(_mm_packus_epi16(digits_of_lanes(first), digits_of_lanes(second)), _mm_set1_epi8('0'));
}
#endif

// The seventeen digits of a significand of `count` digits: the
// significand times 10^(17 - count), so the same few steps whatever its
// length, and the '0's after its digits come with them. The first digit is
// a byte, the other sixteen are kept in a register (made at once in its
// 16-bit lanes, each part below 10^4 in four) and stored straight into the
// text: laid out in a scratch buffer and copied from there, each number
// waited on its own stores being read back at other widths.
class Digits {
 public:
  Digits(std::uint64_t value, int count) {
    const std::uint64_t scaled = value * POWERS_OF_TEN[static_cast<std::size_t>(MOST_DIGITS - count)];
    const std::uint64_t lead = scaled / POWERS_OF_TEN[16];
    lead_ = static_cast<char>('0' + lead);
    const std::uint64_t rest = scaled - lead * POWERS_OF_TEN[16];
    const auto high = static_cast<std::uint32_t>(rest / 100000000);
    const auto low = static_cast<std::uint32_t>(rest % 100000000);
#if defined(__SSE2__)
    rest_ = sixteen_digits(high, low);
#else
    put_eight_digits(rest_, high);
    put_eight_digits(rest_ + 8, low);
#endif
  }
  char lead() const { return lead_; }
  // The sixteen digits after the first, at `at`.
  void put_rest(char* at) const {
#if defined(__SSE2__)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), rest_);
#else
    std::memcpy(at, rest_, 16);
#endif
  }
  // The first eight digits, the first in the lowest byte.
  std::uint64_t first_eight() const {
#if defined(__SSE2__)
    const auto next = static_cast<std::uint64_t>(_mm_cvtsi128_si64(rest_));
#else
    std::uint64_t next;
    std::memcpy(&next, rest_, 8);
#endif
    return static_cast<unsigned char>(lead_) | next << 8;
  }

 private:
  char lead_;
#if defined(__SSE2__)
  __m128i rest_;
#else
  char rest_[16];
#endif
};

// "e+05", "e-308": the exponent of at least two digits.
char* write_exponent(char* at, int exponent) {
  *at++ = 'e';
  *at++ = exponent < 0 ? '-' : '+';
  auto magnitude = static_cast<unsigned>(std::abs(exponent));
  if (magnitude >= 100) {
    *at++ = static_cast<char>('0' + magnitude / 100);
    magnitude %= 100;
  }
  put_pair(at, magnitude);
  return at + 2;
}

// The first eight bytes of a plain number of `whole` digits before the
// point (1 to 6) from its first eight digits: the bytes of those before
// it, the point, and the bytes of those after it moved one place on.
struct PointMasks {
  std::uint64_t before, point, after;
};
struct AllPointMasks {
  PointMasks of[GENERAL_PLAIN_BELOW + 1];
  constexpr AllPointMasks() : of() {
    for (int whole = 1; whole <= GENERAL_PLAIN_BELOW; ++whole) {
      const std::uint64_t before = (std::uint64_t{1} << 8 * whole) - 1;
      of[whole] = {before, std::uint64_t{'.'} << 8 * whole, ~(before << 8 | 0xff)};
    }
  }
};
constexpr AllPointMasks POINT_MASKS;

// The layouts of the digits: std::chars_format's general and scientific,
// and a result number's (write_number).
enum class Form { general, scientific, result };

// Whole numbers from here on are written with an exponent (1e15: a decimal
// exponent of 15), below it as integers.
constexpr int RESULT_EXPONENT_FROM = 15;

template <Form form>
[[gnu::always_inline]] inline char* shortest(char* at, double value) {
  char* const start = at;
  if (std::signbit(value)) *at++ = '-';
  const auto decimal = fmt::detail::dragonbox::to_decimal(std::abs(value));
  const int count = digit_count(decimal.significand);
  const Digits digits(decimal.significand, count);
  // The value is d.ddd times ten to this.
  const int exponent = decimal.exponent + count - 1;
  // The general form is plain where printf's %g with its default
  // precision would be: for a decimal exponent from -4 to 5.
  if (form != Form::scientific && exponent >= -4 && exponent < GENERAL_PLAIN_BELOW) {
    if (exponent < 0) {  // 0.000ddd
      const int zeros = 1 - exponent;
      std::memcpy(at, "0.000", 5);
      at[zeros] = digits.lead();
      digits.put_rest(at + zeros + 1);
      return at + zeros + count;
    }
    // ddd.ddd, or ddd000 with the '0's that follow the digits (so a whole
    // number is its integer text).
    const int whole = exponent + 1;
    if (whole >= count) {
      at[0] = digits.lead();
      digits.put_rest(at + 1);
      return at + whole;
    }
    // The digits after the point from the sixteen one place on (those
    // before it written over next), then the first eight bytes from the
    // first eight digits: those before the point, the point, and those
    // after it one place on.
    digits.put_rest(at + 2);
    const std::uint64_t first = digits.first_eight();
    const PointMasks& masks = POINT_MASKS.of[whole];
    const std::uint64_t head = (first & masks.before) | masks.point | (first << 8 & masks.after);
    std::memcpy(at, &head, 8);
    return at + 1 + count;
  }
  // A whole number below 1e15 (no digit after the point: its shortest
  // digits are its own, exact in a double) as an integer.
  if (form == Form::result && exponent < RESULT_EXPONENT_FROM && count <= exponent + 1)
    return write_integer(start, static_cast<long long>(value));
  // d.ddde+XX
  digits.put_rest(at + 2);
  at[0] = digits.lead();
  if (count == 1) return write_exponent(at + 1, exponent);
  at[1] = '.';
  return write_exponent(at + 1 + count, exponent);
}

}  // namespace

char* write_shortest(char* at, double value, std::chars_format format) {
  if (format == std::chars_format::general) return shortest<Form::general>(at, value);
  return shortest<Form::scientific>(at, value);
}

// Dragonbox inlined: a call of its own saved and restored registers at every number.
[[gnu::flatten]] char* write_number(char* at, double value) noexcept {
  // Zeros (the held freedoms, a free end's moment) are "0", a negative one
  // too (its bits but the sign's are 0).
  if (std::bit_cast<std::uint64_t>(value) << 1 == 0) {
    *at = '0';
    return at + 1;
  }
  // The plain form of a whole number below 1e6 is its integer text.
  return shortest<Form::result>(at, value);
}

char* write_integer(char* at, long long value) noexcept {
  auto magnitude = static_cast<std::uint64_t>(value);
  if (value < 0) {
    *at++ = '-';
    magnitude = 0 - magnitude;
  }
  if (magnitude < 100) {  // span numbers, node numbers
    if (magnitude < 10) {
      *at = static_cast<char>('0' + magnitude);
      return at + 1;
    }
    put_pair(at, static_cast<unsigned>(magnitude));
    return at + 2;
  }
  const int count = digit_count(magnitude);
  if (count > MOST_DIGITS) {
    // The two or three leading digits of the longest integers first.
    const std::uint64_t rest = magnitude % POWERS_OF_TEN[MOST_DIGITS];
    at = write_integer(at, static_cast<long long>(magnitude / POWERS_OF_TEN[MOST_DIGITS]));
    const Digits digits(rest, MOST_DIGITS);
    at[0] = digits.lead();
    digits.put_rest(at + 1);
    return at + MOST_DIGITS;
  }
  const Digits digits(magnitude, count);
  at[0] = digits.lead();
  digits.put_rest(at + 1);
  return at + count;
}

}  // namespace travi
