#pragma once
// A set of shares (envelope.h) kept as bits: an envelope's bounds each name
// the shares that give them, and a bit mask is built with one OR a share
// where a list would need room and a write for each.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

namespace engine {

// The loaded shares of one arrangement: a set of share numbers, share j as
// bit j % 64 of word j / 64, read in increasing order. A bound's pattern
// lives in its CombinationEnvelope (CombinationEnvelope::pattern).
class Pattern {
 public:
  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = int;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = int;

    iterator() = default;
    iterator(const std::uint64_t* word, const std::uint64_t* end) : word_(word), end_(end) {
      if (word_ != end_) bits_ = *word_;
      settle();
    }
    int operator*() const { return base_ + std::countr_zero(bits_); }
    iterator& operator++() {
      bits_ &= bits_ - 1;
      settle();
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const iterator& other) const { return word_ == other.word_ && bits_ == other.bits_; }

   private:
    // On to the next set bit, or to the end with no bits left.
    void settle() {
      while (bits_ == 0 && word_ != end_) {
        base_ += 64;
        if (++word_ != end_) bits_ = *word_;
      }
    }
    const std::uint64_t* word_ = nullptr;
    const std::uint64_t* end_ = nullptr;
    std::uint64_t bits_ = 0;
    int base_ = 0;
  };

  explicit Pattern(std::span<const std::uint64_t> words) : words_(words) {}

  bool has(int share) const {
    const auto word = static_cast<std::size_t>(share) / 64;
    return word < words_.size() && (words_[word] >> (share % 64) & 1);
  }
  iterator begin() const { return {words_.data(), words_.data() + words_.size()}; }
  iterator end() const { return {words_.data() + words_.size(), words_.data() + words_.size()}; }
  bool operator==(const Pattern& other) const { return std::ranges::equal(words_, other.words_); }
  std::span<const std::uint64_t> words() const { return words_; }

 private:
  std::span<const std::uint64_t> words_;
};

}  // namespace engine
