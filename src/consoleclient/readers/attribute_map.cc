#include "consoleclient/readers/attribute_map.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <span>

namespace vantrel::console {
namespace {

// Lets the sorted entries be searched by a name given as a view.
std::string_view entryName(const AttributeMap::value_type& entry) { return entry.first; }

// A block of `size` bytes for names; at least one, so that every view of it, even of an
// empty name, points into an allocation.
std::shared_ptr<char[]> newNameBlock(std::size_t size) {
  return std::make_shared_for_overwrite<char[]>(std::max<std::size_t>(size, 1));
}

// Copies `name` to `out` and advances it; the copy.
std::string_view placeName(std::string_view name, char*& out) {
  const std::string_view placed(out, name.size());
  out = std::ranges::copy(name, out).out;
  return placed;
}

// The `Word` stored at `at`, which need not be aligned.
template <typename Word>
Word loadWord(const char* at) {
  Word word = 0;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Whether `a` and `b` hold the same bytes. Names are short, and comparing them here a
// word at a time (the last word overlapping the one before) costs less than a call to
// memcmp for each.
bool sameText(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      if (loadWord<std::uint64_t>(x + i) != loadWord<std::uint64_t>(y + i)) return false;
    }
    return loadWord<std::uint64_t>(x + n - 8) == loadWord<std::uint64_t>(y + n - 8);
  }
  if (n >= 4) {
    return loadWord<std::uint32_t>(x) == loadWord<std::uint32_t>(y) &&
           loadWord<std::uint32_t>(x + n - 4) == loadWord<std::uint32_t>(y + n - 4);
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (x[i] != y[i]) return false;
  }
  return true;
}

}  // namespace

AttributeMap::AttributeMap(std::initializer_list<std::pair<std::string, std::string>> pairs) {
  Builder builder;
  for (const auto& [name, value] : pairs) builder.Add(name, value);
  *this = builder.Build();
}

AttributeMap::const_iterator AttributeMap::find(std::string_view name) const {
  const auto it = std::ranges::lower_bound(entries_, name, {}, entryName);
  return it != entries_.end() && it->first == name ? it : entries_.end();
}

const std::string* AttributeMap::Find(std::string_view name) const {
  const auto it = find(name);
  return it == end() ? nullptr : &it->second;
}

std::string_view AttributeMap::Get(std::string_view name) const {
  const std::string* value = Find(name);
  return value == nullptr ? std::string_view() : std::string_view(*value);
}

void AttributeMap::Set(std::string_view name, std::string_view value) {
  const auto it = std::ranges::lower_bound(entries_, name, {}, entryName);
  if (it != entries_.end() && it->first == name) {
    it->second.assign(value);
    return;
  }
  // The block of names may be shared with other maps, so the new name cannot be added to
  // it: all names move to a block of this map's own. `name` and `value` may view text of
  // this map, so both are copied before any entry moves.
  const auto at = static_cast<std::size_t>(it - entries_.begin());
  std::size_t size = name.size();
  for (const auto& entry : entries_) size += entry.first.size();
  std::shared_ptr<char[]> block = newNameBlock(size);
  char* out = block.get();
  for (auto& entry : std::span(entries_).first(at)) entry.first = placeName(entry.first, out);
  const std::string_view placed = placeName(name, out);
  for (auto& entry : std::span(entries_).subspan(at)) entry.first = placeName(entry.first, out);
  std::string owned(value);
  entries_.emplace(entries_.begin() + static_cast<std::ptrdiff_t>(at), placed, std::move(owned));
  names_ = std::move(block);
}

AttributeMap AttributeMap::Builder::Build() {
  AttributeMap map;
  if (count_ == 0) return map;
  if (!namesStillFit()) takeNames();
  map.names_ = names_;
  map.entries_.reserve(order_.size());
  for (std::size_t k = 0; k < order_.size(); ++k) {
    map.entries_.emplace_back(sorted_names_[k], pairs_[order_[k]].second);
  }
  count_ = 0;
  return map;
}

void AttributeMap::Builder::grow() { pairs_.resize(std::max<std::size_t>(16, 2 * pairs_.size())); }

// The names taken last time still fit when they covered every pair and each pair of the
// current map, taken in their order, has the same name as then: the current names are
// then the same set, none repeated, in the same places. A check of n comparisons instead
// of a sort and a copy of n names.
bool AttributeMap::Builder::namesStillFit() const {
  if (order_source_size_ != count_ || order_.size() != count_) return false;
  for (std::size_t k = 0; k < count_; ++k) {
    if (!sameText(pairs_[order_[k]].first, sorted_names_[k])) return false;
  }
  return true;
}

void AttributeMap::Builder::takeNames() {
  order_.resize(count_);
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  // Ties broken by position give a stable order without the buffer std::stable_sort takes.
  std::ranges::sort(order_, [this](std::size_t a, std::size_t b) {
    const int by_name = pairs_[a].first.compare(pairs_[b].first);
    return by_name < 0 || (by_name == 0 && a < b);
  });
  // Of each run of one name keep the last position: the pair printed last wins.
  std::size_t kept = 0;
  for (std::size_t k = 0; k < order_.size(); ++k) {
    const bool replaced =
        k + 1 < order_.size() && pairs_[order_[k]].first == pairs_[order_[k + 1]].first;
    if (!replaced) order_[kept++] = order_[k];
  }
  order_.resize(kept);
  order_source_size_ = count_;

  std::size_t size = 0;
  for (const std::size_t i : order_) size += pairs_[i].first.size();
  std::shared_ptr<char[]> block = newNameBlock(size);
  char* out = block.get();
  sorted_names_.clear();
  for (const std::size_t i : order_) sorted_names_.push_back(placeName(pairs_[i].first, out));
  names_ = std::move(block);
}

}  // namespace vantrel::console
