/*
 * Tracks busy partitions in a mutex-guarded set. TryMark adds every requested key at once and
 * returns a BusyMark that erases exactly those keys when it is destroyed or assigned over. A move
 * hands over the owner pointer and keys and leaves the source empty, so only one mark releases
 * them.
 */
#include "hmcsim/world/busy_partitions.h"

#include <utility>

namespace vantrel::hmcsim {

BusyMark::BusyMark(BusyPartitions& owner, std::set<PartitionKey> keys)
    : owner_(&owner), keys_(std::move(keys)) {}

BusyMark::BusyMark(BusyMark&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)), keys_(std::exchange(other.keys_, {})) {}

BusyMark& BusyMark::operator=(BusyMark&& other) noexcept {
  if (this != &other) {
    Release();
    owner_ = std::exchange(other.owner_, nullptr);
    keys_ = std::exchange(other.keys_, {});
  }
  return *this;
}

BusyMark::~BusyMark() { Release(); }

void BusyMark::Release() noexcept {
  if (owner_ != nullptr) owner_->Release(keys_);
  owner_ = nullptr;
  keys_.clear();
}

std::expected<BusyMark, PartitionKey> BusyPartitions::TryMark(std::set<PartitionKey> keys) {
  // An empty request gives an empty mark without taking the lock.
  if (keys.empty()) return BusyMark();
  const std::scoped_lock lock(mutex_);
  // Every key is checked before any is inserted, so a conflict leaves busy_ unchanged. The
  // reported key is the first busy one in set order: by system name, then lpar_id.
  for (const PartitionKey& key : keys) {
    if (busy_.contains(key)) return std::unexpected(key);
  }
  busy_.insert(keys.begin(), keys.end());
  return BusyMark(*this, std::move(keys));
}

void BusyPartitions::Release(const std::set<PartitionKey>& keys) noexcept {
  const std::scoped_lock lock(mutex_);
  for (const PartitionKey& key : keys) busy_.erase(key);
}

}  // namespace vantrel::hmcsim
