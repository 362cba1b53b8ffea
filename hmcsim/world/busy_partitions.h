#ifndef VANTREL_HMCSIM_WORLD_BUSY_PARTITIONS_H_
#define VANTREL_HMCSIM_WORLD_BUSY_PARTITIONS_H_

// The partitions that some command is reconfiguring right now. A console runs one dynamic
// reconfiguration of a partition at a time and refuses a second one until the first is done;
// these marks are how the simulated console knows.

#include <compare>
#include <expected>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace vantrel::hmcsim {

// A partition of the world, however a command line named it.
struct PartitionKey {
  std::string system;  // the managed system's name
  int lpar_id = 0;

  auto operator<=>(const PartitionKey&) const = default;
};

class BusyPartitions;

// Holds partitions busy until it is destroyed; an empty (default or moved-from) mark holds
// none.
class BusyMark {
 public:
  BusyMark() = default;
  BusyMark(BusyMark&& other) noexcept;
  BusyMark& operator=(BusyMark&& other) noexcept;
  BusyMark(const BusyMark&) = delete;
  BusyMark& operator=(const BusyMark&) = delete;
  ~BusyMark();

 private:
  friend class BusyPartitions;
  BusyMark(BusyPartitions& owner, std::set<PartitionKey> keys);
  void Release() noexcept;

  BusyPartitions* owner_ = nullptr;
  std::set<PartitionKey> keys_;
};

// The busy set itself. Safe to use from many threads at once; must outlive its marks.
class BusyPartitions {
 public:
  // Marks every one of `keys` busy, or, when one of them already is, none; the error is that
  // one.
  [[nodiscard]] std::expected<BusyMark, PartitionKey> TryMark(std::set<PartitionKey> keys);

 private:
  friend class BusyMark;
  void Release(const std::set<PartitionKey>& keys) noexcept;

  std::mutex mutex_;
  std::set<PartitionKey> busy_;
};

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_WORLD_BUSY_PARTITIONS_H_
