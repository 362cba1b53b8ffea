/*
 * Tests the slot helpers on plain values and the two slot queries on a disconnected client. The
 * pure cases pin the arithmetic: each slot kept once in order of first appearance, the next slot
 * as the highest plus one (2 when none is used), and refusal once that reaches the limit. The
 * client cases show that failed listings are dropped for used slots, while the next-slot
 * calculation still fails when it reads the partition. They also show that both queries refuse a
 * name that cannot go in a filter, with the used-slot message.
 */
#include "consoleclient/lpar/lpar_virtual_slots.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "consoleclient/session/disconnected_client_test_util.h"
#include "consoleclient/session/errors.h"
#include "consoleclient/lpar/lpar_queries.h"

namespace vantrel::console {
namespace {

using test_util::disconnectedClient;

using Slots = std::vector<std::int64_t>;

// Outputs are per subtype, so one slot seen by two subtypes (3 here) is kept once.
TEST(CollectUsedSlotsTest, KeepsEachPositiveSlotOnceInOrderOfFirstAppearance) {
  const struct {
    std::string name;
    std::vector<std::string> outputs;  // of the subtypes whose listing succeeded
    Slots want;
  } cases[] = {
      // eth prints 2 and 3, fc failed, scsi prints 3 and 5.
      {"shared across subtypes", {"2\n3", "3\n5"}, {2, 3, 5}},
      {"zero, notices and blanks are skipped",
       {"0\n 4 \n\nNo results were found.\n-1\nnull", "No results were found."},
       {4}},
      {"line order within a subtype", {"9\n2\r\n9"}, {9, 2}},
      {"nothing listed", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(collectUsedSlots(c.outputs), c.want);
  }
}

// Worked cases: {2, 9} under the default 10 gives a candidate of 10, which equals the limit and is
// refused. {7, 3} under 20 gives 8, leaving the gap 4 to 6 unused. With no slot used and a limit
// of 1, the first candidate 2 is already refused.
TEST(NextVirtualSlotAfterTest, OffersTheSlotAfterTheHighestWithinTheLimit) {
  constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
  const struct {
    std::string name;
    Slots used;
    std::int64_t max_virtual_slots;
    std::int64_t want;  // 0: the no-available-slots error
    std::string want_error;
  } cases[] = {
      {"no slot used, default limit", {}, 0, 2, ""},
      {"the highest slot below the default limit", {2, 8}, 0, 9, ""},
      {"the default limit itself is no slot",
       {2, 9},
       0,
       0,
       "no available virtual slots: next slot 10 exceeds max_virtual_slots 10"},
      {"beyond the default limit",
       {2, 10},
       0,
       0,
       "no available virtual slots: next slot 11 exceeds max_virtual_slots 10"},
      {"gaps are not reused, order does not matter", {7, 3}, 20, 8, ""},
      {"the profile's limit", {2, 10}, 64, 11, ""},
      {"a limit below the first candidate",
       {},
       1,
       0,
       "no available virtual slots: next slot 2 exceeds max_virtual_slots 1"},
      // A listing line of "99999999999999999999" reads as the largest slot number.
      {"the largest slot number has no slot after it",
       {2, kLargest},
       0,
       0,
       "no available virtual slots: next slot 9223372036854775807 exceeds max_virtual_slots 10"},
      {"not even below the largest limit",
       {kLargest},
       kLargest,
       0,
       "no available virtual slots: next slot 9223372036854775807 exceeds max_virtual_slots "
       "9223372036854775807"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<std::int64_t> next = nextVirtualSlotAfter(c.used, c.max_virtual_slots);
    // An empty want_error marks a success case; want is only checked there.
    if (c.want_error.empty()) {
      ASSERT_TRUE(next) << next.error().message();
      EXPECT_EQ(*next, c.want);
    } else {
      ASSERT_FALSE(next);
      EXPECT_EQ(next.error().message(), c.want_error);
    }
  }
}

TEST(SlotLimitProfileNameTest, DefaultProfileElseThePartitionsName) {
  LPAR lpar;
  lpar.Name = "aix1";
  EXPECT_EQ(slotLimitProfileName(lpar), "aix1");
  // A non-empty default profile takes over from the partition's name.
  lpar.DefaultProfile = "normal";
  EXPECT_EQ(slotLimitProfileName(lpar), "normal");
}

// Without a console every listing fails: the used slots are none, the console names no
// next slot, and the calculation stops at reading the partition.
TEST(VirtualSlotQueriesTest, DropListingErrorsButNotTheCalculations) {
  const std::unique_ptr<Client> client = disconnectedClient();

  // Every subtype listing fails on the disconnected client, and those failures are swallowed, so
  // the result is an empty success.
  const Result<Slots> used = GetLPARUsedVirtualSlots(*client, "sys1", "lp1");
  ASSERT_TRUE(used) << used.error().message();
  EXPECT_TRUE(used->empty());

  // The console's next-slot query fails and so does the used-slot listing, quietly; the
  // calculation then stops at GetLPAR. The message therefore shows two wraps, and Is still finds
  // not-connected through both.
  const Result<std::int64_t> next = GetLPARNextVirtualSlot(*client, "sys1", "lp1");
  ASSERT_FALSE(next);
  EXPECT_EQ(next.error().message(),
            "failed to get LPAR info: failed to get LPAR lp1 on sys1: not connected to HMC");
  EXPECT_TRUE(Is(next.error(), ErrNotConnected()));
}

TEST(VirtualSlotQueriesTest, RefuseNamesAFilterCannotCarryBeforeSendingAnything) {
  const std::unique_ptr<Client> client = disconnectedClient();
  const std::string want =
      "failed to get used virtual slots for LPAR a,b on sys1: partition name holds a comma, "
      "which a console filter reads as a separator between names";

  const Result<Slots> used = GetLPARUsedVirtualSlots(*client, "sys1", "a,b");
  ASSERT_FALSE(used);
  EXPECT_EQ(used.error().message(), want);

  // The next-slot query skips its console step for this name and falls to the calculation, whose
  // used-slot listing refuses it; that is why both messages are the same.
  const Result<std::int64_t> next = GetLPARNextVirtualSlot(*client, "sys1", "a,b");
  ASSERT_FALSE(next);
  EXPECT_EQ(next.error().message(), want);
  EXPECT_FALSE(Is(next.error(), ErrNotConnected()));
}

}  // namespace
}  // namespace vantrel::console
