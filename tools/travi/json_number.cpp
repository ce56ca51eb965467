#include "tools/travi/json_number.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The shortest round-trip significand and exponent come from libfmt's
// Dragonbox, compiled in from the headers (the library's own formatting is
// slower than std::to_chars here; its digit search is twice as fast): its
// search, and its steps and table for the common case (quick_decimal
// below), all in fmt's detail namespace of the Debian package's version.
// Its full table of powers of ten (10 kB) is read as it is, not rebuilt
// from a compressed one by multiplications at every number.
#define FMT_USE_FULL_CACHE_DRAGONBOX 1
#include <fmt/format.h>

namespace travi {

// Two digits written in one move.
extern const char DIGIT_PAIRS[201] =
    "00010203040506070809101112131415161718192021222324"
    "25262728293031323334353637383940414243444546474849"
    "50515253545556575859606162636465666768697071727374"
    "75767778798081828384858687888990919293949596979899";

namespace {

// std::chars_format::general writes numbers below 10^6 (and from 1e-4 on)
// without an exponent, whatever the count of their digits.
constexpr int GENERAL_PLAIN_BELOW = 6;

void put_pair(char* at, unsigned value) { std::memcpy(at, DIGIT_PAIRS + 2 * value, 2); }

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
  // Ten hidden from the compiler, which would otherwise make each product
  // by it a copy, two shifts and an add (four instructions where one does).
  __m128i ten = _mm_set1_epi16(10);
  asm("" : "+x"(ten));
  return _mm_sub_epi16(quotients, _mm_slli_epi64(_mm_mullo_epi16(quotients, ten), 16));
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

// The seventeen digits of a significand scaled to seventeen (in [10^16,
// 10^17): its own digits and the '0's after them, so the same few steps
// whatever its length). The first digit is a byte, the other sixteen are
// kept in a register (made at once in its 16-bit lanes, each part below
// 10^4 in four) and stored straight into the text: laid out in a scratch
// buffer and copied from there, each number waited on its own stores being
// read back at other widths.
class Digits {
 public:
  explicit Digits(std::uint64_t scaled) {
    // The first nine digits and the last eight, then the first alone.
    const std::uint64_t first_nine = scaled / 100000000;
    const auto low = static_cast<std::uint32_t>(scaled - first_nine * 100000000);
    const std::uint32_t lead = static_cast<std::uint32_t>(first_nine) / 100000000;
    const std::uint32_t high = static_cast<std::uint32_t>(first_nine) - lead * 100000000;
    lead_ = '0' + lead;
#if defined(__SSE2__)
    rest_ = sixteen_digits(high, low);
#else
    put_eight_digits(rest_, high);
    put_eight_digits(rest_ + 8, low);
#endif
  }
  // A significand of `count` digits.
  Digits(std::uint64_t value, int count)
      : Digits(value * POWERS_OF_TEN[static_cast<std::size_t>(MOST_DIGITS - count)]) {}
  char lead() const { return static_cast<char>(lead_); }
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
    return lead_ | next << 8;
  }
  // The count of digits up to the last that is not '0' (1 to 17): one
  // comparison of the sixteen at once, where dividing the zeros off the
  // significand took a loop of products.
  std::size_t significant() const {
#if defined(__SSE2__)
    const auto zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(rest_, _mm_set1_epi8('0'))));
    // The place of the last digit not '0' among the sixteen, one on; the
    // first digit's bit below them.
    const unsigned kept = (zeros ^ 0xffff) << 1 | 1;
    return static_cast<unsigned>(31 ^ __builtin_clz(kept)) + 1u;
#else
    std::size_t count = 17;
    while (count > 1 && rest_[count - 2] == '0') --count;
    return count;
#endif
  }

 private:
  std::uint64_t lead_;  // as a character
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
struct alignas(32) PointMasks {  // four words: its place a shift of `whole`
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

namespace dragonbox = fmt::detail::dragonbox;

// The shortest decimal of a finite double, its significand scaled to
// seventeen digits: the value is `scaled` (in [10^16, 10^17)) times
// 10^(exponent - 16), so `exponent` is that of its first digit.
struct Decimal {
  std::uint64_t scaled;
  int exponent;
};

// libfmt's own search, for every magnitude: its significand's digits
// counted to scale it.
Decimal exact_decimal(double magnitude) {
  const auto decimal = dragonbox::to_decimal(magnitude);
  const int count = digit_count(decimal.significand);
  return {decimal.significand * POWERS_OF_TEN[static_cast<std::size_t>(MOST_DIGITS - count)],
          decimal.exponent + count - 1};
}

// What Dragonbox's search takes from a double's binary exponent alone, for
// each biased exponent of a normal double: the power of ten by which it
// scales the interval (10^k), the shift beta of its significand, and the
// shift of the power's high word that gives the interval's width (63 -
// beta), each made there from the exponent by two products and shifts at
// every number. Made by the compiler from the same integer forms of
// floor(e log10 2) and floor(k log2 10) (dragonbox::floor_log10_pow2 and
// floor_log2_pow10, which are not constexpr).
struct Binade {
  std::int16_t k;
  std::uint8_t beta, delta_shift;
};
using DragonboxInfo = dragonbox::float_info<double>;
constexpr std::array<Binade, 2048> BINADES = [] {
  std::array<Binade, 2048> binades{};
  for (int biased = 1; biased < 2047; ++biased) {
    const int exponent = biased - 1075;  // of the significand's last bit
    const int minus_k = ((exponent * 315653) >> 20) - DragonboxInfo::kappa;
    const int beta = exponent + ((-minus_k * 1741647) >> 19);
    binades[static_cast<std::size_t>(biased)] = {static_cast<std::int16_t>(-minus_k), static_cast<std::uint8_t>(beta),
                                                 static_cast<std::uint8_t>(63 - beta)};
  }
  return binades;
}();

// Dragonbox's search for the shortest digits of the magnitude of these
// bits, where it needs none of its exact checks (all but about one double
// in fifty): libfmt's steps, its table and its arithmetic, with the digits
// left with the '0's they end in. Its significand has 16 or 17 digits then
// (4.5e15 to 9.1e16, the larger divisor's times ten), so it is scaled to
// seventeen by one comparison, and the '0's are counted off its digits
// once they are made (libfmt divides them off by a loop of products, and
// they were counted again to scale it back). Both divisors' results are
// made and one is taken, where a branch between them went wrong on every
// other number; false for a subnormal, a power of two (its interval is
// shorter below it), 0, and where the search must check a tie or an end
// of the interval exactly.
[[gnu::always_inline]] inline bool quick_decimal(std::uint64_t bits, Decimal& out) {
  using info = DragonboxInfo;
  using cache = dragonbox::cache_accessor<double>;
  constexpr int SIGNIFICAND_BITS = 52;
  const auto biased = static_cast<int>(bits >> SIGNIFICAND_BITS);
  std::uint64_t significand = bits & ((std::uint64_t{1} << SIGNIFICAND_BITS) - 1);
  // Subnormals and 0 (biased 0), infinities and NaNs (all ones).
  if (static_cast<unsigned>(biased - 1) >= 0x7fe || significand == 0) [[unlikely]] return false;
  significand |= std::uint64_t{1} << SIGNIFICAND_BITS;
  const Binade binade = BINADES[static_cast<std::size_t>(biased)];
  const auto power = cache::get_cached_power(binade.k);
  // cache::compute_delta(power, beta), its shift from the table.
  const auto delta = static_cast<std::uint32_t>(power.high() >> binade.delta_shift);
  const auto z_mul = cache::compute_mul((significand << 1 | 1) << binade.beta, power);
  // The larger divisor: a multiple of 10^(kappa + 1) in the interval,
  // where the remainder is below delta.
  const std::uint64_t digits = dragonbox::divide_by_10_to_kappa_plus_1(z_mul.result);
  const auto r = static_cast<std::uint32_t>(z_mul.result - info::big_divisor * digits);
  const bool larger = r < delta;
  // The smaller divisor: the digit after, from the distance to the right
  // end (at most 10^(kappa + 1) there), unless that is a multiple of
  // 10^kappa: its quotient by 100 and the test for none left over from one
  // product, as libfmt has them (made here for both divisors, as the
  // larger's distance may wrap around). A remainder of 0 is left to the
  // exact search too (the right end may be excluded).
  static_assert(info::small_divisor == 100);
  constexpr std::uint32_t RECIPROCAL = (1u << 16) / 100 + 1;
  const std::uint32_t dist = (r - (delta / 2) + (info::small_divisor / 2)) * RECIPROCAL;
  const bool indivisible = (dist & 0xffff) >= RECIPROCAL;
  const unsigned quick = static_cast<unsigned>(larger & (r != 0)) + static_cast<unsigned>((r > delta) & indivisible);
  if (quick == 0) [[unlikely]] return false;
  // `digits` times 10^(kappa - k), 16 or 17 of them; the smaller
  // divisor's digit and the scale taken by masks and products, not
  // branches.
  const std::uint64_t tens = digits * 10 + ((dist >> 16) & (std::uint64_t{larger} - 1));
  const bool sixteen = tens < POWERS_OF_TEN[16];
  out = {tens * (1 + 9 * std::uint64_t{sixteen}), info::kappa + 16 - binade.k - sixteen};
  return true;
}

// The text of a decimal, its sign already written.
template <Form form>
[[gnu::always_inline]] inline char* lay_out(char* at, Decimal decimal) {
  const Digits digits(decimal.scaled);
  const std::size_t count = digits.significant();
  const int exponent = decimal.exponent;
  // The general form is plain where printf's %g with its default
  // precision would be: for a decimal exponent from -4 to 5.
  if (form != Form::scientific && exponent >= -4 && exponent < GENERAL_PLAIN_BELOW) {
    if (exponent < 0) {  // 0.000ddd
      const auto zeros = static_cast<std::size_t>(1 - exponent);
      std::memcpy(at, "0.000", 5);
      at[zeros] = digits.lead();
      digits.put_rest(at + zeros + 1);
      return at + zeros + count;
    }
    // ddd.ddd, or ddd000 with the '0's that follow the digits (so a whole
    // number is its integer text).
    const std::size_t whole = static_cast<unsigned>(exponent) + 1u;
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
  // A whole number below 1e15 as an integer: no digit after the point, so
  // its shortest digits are its own (exact in a double) and the '0's after
  // them.
  if (form == Form::result && exponent > 0 && exponent < RESULT_EXPONENT_FROM &&
      count <= static_cast<std::size_t>(exponent) + 1) {
    at[0] = digits.lead();
    digits.put_rest(at + 1);
    return at + exponent + 1;
  }
  // d.ddde+XX
  digits.put_rest(at + 2);
  at[0] = digits.lead();
  if (count == 1) return write_exponent(at + 1, exponent);
  at[1] = '.';
  return write_exponent(at + 1 + count, exponent);
}

// The doubles the quick search leaves, apart: the writer's own path then
// keeps no registers for them.
template <Form form>
[[gnu::noinline]] char* exact_number(char* at, double magnitude) {
  if (!std::isfinite(magnitude)) not_finite_result();
  return lay_out<form>(at, exact_decimal(magnitude));
}

template <Form form>
[[gnu::always_inline]] inline char* shortest(char* at, double value) {
  char* const start = at;
  const auto bits = std::bit_cast<std::uint64_t>(value);
  // The minus sign stored whatever the sign, and stepped over for a
  // negative number: a branch on it guessed wrong for a third of the
  // results.
  *at = '-';
  at += bits >> 63;
  const std::uint64_t magnitude = bits & ~(std::uint64_t{1} << 63);
  Decimal decimal;
  if (!quick_decimal(magnitude, decimal)) [[unlikely]] {
    // A result's zero (a held freedom, a free end's moment) is "0", a
    // negative one too, told apart only here.
    if (form == Form::result && magnitude == 0) {
      *start = '0';
      return start + 1;
    }
    return exact_number<form>(at, std::bit_cast<double>(magnitude));
  }
  return lay_out<form>(at, decimal);
}

}  // namespace

char* write_shortest(char* at, double value, std::chars_format format) {
  if (format == std::chars_format::general) return shortest<Form::general>(at, value);
  return shortest<Form::scientific>(at, value);
}

// The plain form of a whole number below 1e6 is its integer text.
char* write_number(char* at, double value) { return shortest<Form::result>(at, value); }

void not_finite_result() { throw std::domain_error("a result that is not a finite number"); }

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
