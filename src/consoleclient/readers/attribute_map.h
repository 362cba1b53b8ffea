#ifndef VANTREL_CONSOLECLIENT_READERS_ATTRIBUTE_MAP_H_
#define VANTREL_CONSOLECLIENT_READERS_ATTRIBUTE_MAP_H_

// The attributes of one console object. A listing of thousands of objects is read into
// one map each, and every line of a listing carries the same names; so a map keeps its
// entries in one vector sorted by name (lookups by binary search), and the names in an
// immutable block that the maps read from one listing share. Building a map then costs
// one allocation for the entries plus one per value too long for a string's inline buffer.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel::console {

// Attribute name to attribute value, as printed; each name at most once, iterated in
// name order (byte-wise). Copies are cheap to make and independent of each other.
class AttributeMap {
 public:
  // One attribute. The name views text the map keeps alive; it stays valid while this map
  // or a copy of it exists and no Set adds a name to that map.
  using value_type = std::pair<std::string_view, std::string>;
  // Entries are read-only in place; Set is the one way to change a value, so that the
  // order by name cannot be broken.
  using const_iterator = std::vector<value_type>::const_iterator;
  // Same as const_iterator, for code written against standard maps.
  using iterator = const_iterator;
  // Number of attributes.
  using size_type = std::size_t;

  class Builder;

  // No attributes.
  AttributeMap() = default;

  // The given pairs; of pairs with the same name the later one wins, as in console output.
  AttributeMap(std::initializer_list<std::pair<std::string, std::string>> pairs);

  // The entry named `name`, or end().
  [[nodiscard]] const_iterator find(std::string_view name) const;

  // Whether an attribute is named `name`.
  [[nodiscard]] bool contains(std::string_view name) const { return find(name) != end(); }

  // 1 when an attribute is named `name`, else 0.
  [[nodiscard]] size_type count(std::string_view name) const { return contains(name) ? 1 : 0; }

  // The value of `name`, or nullptr when absent; for callers that must tell an empty
  // value from a missing attribute.
  [[nodiscard]] const std::string* Find(std::string_view name) const;

  // The value of `name`, or "" when absent. Valid until the map changes.
  [[nodiscard]] std::string_view Get(std::string_view name) const;

  // Gives `name` the value `value`, adding the attribute when absent. Adding copies the
  // names into a block of this map's own, so it takes time in proportion to all names.
  void Set(std::string_view name, std::string_view value);

  // Number of attributes.
  [[nodiscard]] size_type size() const { return entries_.size(); }

  // Whether there are no attributes.
  [[nodiscard]] bool empty() const { return entries_.empty(); }

  // First entry in name order.
  [[nodiscard]] const_iterator begin() const { return entries_.begin(); }

  // Past the last entry.
  [[nodiscard]] const_iterator end() const { return entries_.end(); }

  // Same names with the same values, wherever the names are kept.
  [[nodiscard]] bool operator==(const AttributeMap& other) const {
    return entries_ == other.entries_;
  }

 private:
  // The text the entries' names view: immutable once a map holds it, hence shareable.
  std::shared_ptr<const char[]> names_;
  std::vector<value_type> entries_;  // sorted by name, names unique
};

// Makes maps from pairs seen as views, such as the fields of one output line, copying
// each value once. A builder kept for many lines that list the same names (as a listing
// does) sorts and copies the names only for the first of them; the maps share that copy.
class AttributeMap::Builder {
 public:
  // Adds one pair for the next Build; the viewed text must stay valid until then.
  void Add(std::string_view name, std::string_view value) {
    // Counted by hand, with growing out of line, so that this stays small enough to be
    // inlined into the readers' loops over fields.
    if (count_ == pairs_.size()) [[unlikely]] grow();
    pairs_[count_++] = {name, value};
  }

  // The map of the pairs added since the last Build, a later pair replacing an earlier
  // one of the same name. Starts the next map empty.
  [[nodiscard]] AttributeMap Build();

 private:
  void grow();
  [[nodiscard]] bool namesStillFit() const;
  void takeNames();

  std::vector<std::pair<std::string_view, std::string_view>> pairs_;  // the first count_ are added
  std::size_t count_ = 0;
  // For the pairs names_ was made from: positions in pairs_ in name order, without the
  // pairs a later one replaced; how many pairs there were; the names, in the same order,
  // viewing names_.
  std::vector<std::size_t> order_;
  std::size_t order_source_size_ = 0;
  std::vector<std::string_view> sorted_names_;
  std::shared_ptr<const char[]> names_;
};

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_READERS_ATTRIBUTE_MAP_H_
