// The partition reads of the client (lpar_queries.h) over SSH against the simulated
// console: what they send, what they make of the console's answers, and how they fail.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "consoleclient/session/errors.h"
#include "consoleclient/lpar/lpar_queries.h"
#include "partition_console.h"

namespace vantrel::console {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using vantrel::testing::kOddName;
using vantrel::testing::PartitionConsoleTest;

using Words = std::vector<std::string>;

// The console prints sys-a's six partitions in this order, and the listing keeps that order rather
// than sorting. Two of the names need care: "db 01" holds a space, and kOddName holds shell
// characters.
TEST_F(PartitionConsoleTest, ListLPARsReadsEveryPartitionInConsoleOrder) {
  const Result<std::vector<LPAR>> lpars = ListLPARs(*client_, "sys-a");
  ASSERT_TRUE(lpars) << lpars.error().message();
  // Size is asserted before indexing, so the [1] and [2] reads below cannot run past the end when
  // the listing comes back short.
  ASSERT_EQ(lpars->size(), 6U);
  std::vector<std::string> names;
  for (const LPAR& lpar : *lpars) names.push_back(lpar.Name);
  EXPECT_THAT(names, ElementsAre("vios1", "db 01", kOddName, "full", "like-named", "over"));

  // "db 01" has every listed field filled, so each column of the listing is checked once against a
  // known value.
  const LPAR& db = (*lpars)[1];
  EXPECT_EQ(db.ID, 2);
  EXPECT_EQ(db.State, "Running");
  EXPECT_EQ(db.DefaultProfile, "db normal");
  EXPECT_EQ(db.CurrentProfile, "db normal");
  EXPECT_EQ(db.Environment, "aixlinux");
  EXPECT_EQ(db.RMCState, "active");
  EXPECT_EQ(db.RMCIPAddress, "10.1.2.41");
  EXPECT_EQ(db.IPAddress, "10.1.2.41");
  EXPECT_EQ(db.OSVersion, "AIX 7.3 7300-02-01-2345");
  EXPECT_EQ(db.SystemName, "sys-a");
  EXPECT_EQ(db.ProfileName, "");  // listings leave the single-read fields empty
  EXPECT_EQ(db.LogicalSerialNumber, "");

  // A partition that is not activated still parses: its empty default profile stays empty, and the
  // console's "Unknown" OS version is passed through as text.
  const LPAR& odd = (*lpars)[2];
  EXPECT_EQ(odd.ID, 3);
  EXPECT_EQ(odd.State, "Not Activated");
  EXPECT_EQ(odd.DefaultProfile, "");
  EXPECT_EQ(odd.OSVersion, "Unknown");
  EXPECT_EQ(odd.RMCState, "inactive");
  EXPECT_EQ((*lpars)[0].Environment, "vioserver");
}

// An empty system and an unknown system are told apart. sys-b has no partitions and yields an
// empty vector with success, while an unknown system yields an error.
TEST_F(PartitionConsoleTest, ListLPARsOfAnEmptyOrUnknownSystem) {
  const Result<std::vector<LPAR>> empty = ListLPARs(*client_, "sys-b");
  ASSERT_TRUE(empty) << empty.error().message();
  EXPECT_THAT(*empty, IsEmpty());

  const Result<std::vector<LPAR>> unknown = ListLPARs(*client_, "nosuch");
  ASSERT_FALSE(unknown);
  // The error wraps the console's own answer after "failed to list LPARs on <system>: ", and Is()
  // still finds ErrCommandFailed inside the wrapped error.
  EXPECT_THAT(unknown.error().message(), StartsWith("failed to list LPARs on nosuch: "));
  EXPECT_THAT(unknown.error().message(), HasSubstr("not found"));
  EXPECT_TRUE(Is(unknown.error(), ErrCommandFailed()));
}

// One lssyscfg with a name filter fills every field, including those a listing leaves empty, such
// as ProfileName and LogicalSerialNumber.
TEST_F(PartitionConsoleTest, GetLPARReadsEveryAttributeOfOnePartition) {
  const Result<LPAR> db = GetLPAR(*client_, "sys-a", "db 01");
  ASSERT_TRUE(db) << db.error().message();
  EXPECT_EQ(db->Name, "db 01");
  EXPECT_EQ(db->ID, 2);
  EXPECT_EQ(db->State, "Running");
  EXPECT_EQ(db->ProfileName, "db normal");
  EXPECT_EQ(db->CurrentProfile, "db normal");
  EXPECT_EQ(db->DefaultProfile, "db normal");
  EXPECT_EQ(db->SystemName, "sys-a");
  EXPECT_EQ(db->OSVersion, "AIX 7.3 7300-02-01-2345");
  EXPECT_EQ(db->RMCState, "active");
  EXPECT_EQ(db->RMCIPAddress, "10.1.2.41");
  EXPECT_EQ(db->IPAddress, "10.1.2.41");
  EXPECT_EQ(db->LogicalSerialNumber, "78C32002");
  EXPECT_EQ(db->BootMode, "norm");
  // The console prints these as lpar_keylock and work_group_id.
  EXPECT_EQ(db->KeylockPosition, "norm");
  EXPECT_EQ(db->WorkloadGroup, "none");
  EXPECT_EQ(db->Environment, "aixlinux");
  // Exactly one command ran, and "lpar_names=db 01" reached the console as a single word, so the
  // space did not split the filter.
  EXPECT_THAT(ExecutedWords(), ElementsAre(Words{"lssyscfg", "-r", "lpar", "-m", "sys-a",
                                                 "--filter", "lpar_names=db 01"}));

  const Result<LPAR> vios = GetLPAR(*client_, "sys-a", "vios1");
  ASSERT_TRUE(vios) << vios.error().message();
  EXPECT_EQ(vios->Environment, "vioserver");
  // The vios1 read shows that absent attributes come back as empty strings rather than as errors.
  EXPECT_EQ(vios->BootMode, "");  // a Virtual I/O Server has none
}

// Both reads must deliver kOddName to the console byte for byte as one filter word. GetLPARState
// differs from GetLPAR only by the trailing "-F state", which asks for that one field.
TEST_F(PartitionConsoleTest, PartitionNamesWithShellCharactersReachTheConsoleLiterally) {
  const Result<LPAR> odd = GetLPAR(*client_, "sys-a", kOddName);
  ASSERT_TRUE(odd) << odd.error().message();
  EXPECT_EQ(odd->Name, kOddName);
  EXPECT_EQ(odd->ID, 3);
  EXPECT_EQ(odd->CurrentProfile, "");

  const Result<std::string> state = GetLPARState(*client_, "sys-a", kOddName);
  ASSERT_TRUE(state) << state.error().message();
  EXPECT_EQ(*state, "Not Activated");

  // Built as std::string because kOddName cannot be joined to the literal with + on its own.
  const std::string filter = std::string("lpar_names=") + kOddName;
  EXPECT_THAT(ExecutedWords(),
              ElementsAre(Words{"lssyscfg", "-r", "lpar", "-m", "sys-a", "--filter", filter},
                          Words{"lssyscfg", "-r", "lpar", "-m", "sys-a", "--filter", filter,
                                "-F", "state"}));
}

// Every reader fails on an unknown name with its own prefix, and each message still carries the
// console's "not found". GetLPARNextVirtualSlot's prefix wraps GetLPAR's message, which shows that
// it reads the partition first.
TEST_F(PartitionConsoleTest, UnknownPartitionsAreNotFound) {
  struct Case {
    const char* what;
    std::string got;  // the error text
    const char* prefix;
  };
  // The lambda is generic, so it works for any Result type. A success turns into a text that
  // matches no prefix, so the case fails instead of calling error() on a value.
  const auto message = [](const auto& result) -> std::string {
    return result ? std::string("unexpected success") : result.error().message();
  };
  const Case cases[] = {
      {"GetLPAR", message(GetLPAR(*client_, "sys-a", "nosuch")),
       "failed to get LPAR nosuch on sys-a: "},
      {"GetLPARByID", message(GetLPARByID(*client_, "sys-a", 99)),
       "failed to get LPAR ID 99 on sys-a: "},
      {"GetLPARState", message(GetLPARState(*client_, "sys-a", "nosuch")),
       "failed to get LPAR state for nosuch on sys-a: "},
      {"GetLPARProfileSync", message(GetLPARProfileSync(*client_, "sys-a", "nosuch")),
       "failed to get LPAR sync profile for nosuch on sys-a: "},
      {"GetLPARProcessorAllocation",
       message(GetLPARProcessorAllocation(*client_, "sys-a", "nosuch")),
       "failed to get processor allocation for LPAR nosuch on sys-a: "},
      {"GetLPARMemoryAllocation", message(GetLPARMemoryAllocation(*client_, "sys-a", "nosuch")),
       "failed to get memory allocation for LPAR nosuch on sys-a: "},
      {"GetLPARNextVirtualSlot", message(GetLPARNextVirtualSlot(*client_, "sys-a", "nosuch")),
       "failed to get LPAR info: failed to get LPAR nosuch on sys-a: "},
      {"GetLPAR on an unknown system", message(GetLPAR(*client_, "nosuch", "db 01")),
       "failed to get LPAR db 01 on nosuch: "},
  };
  // SCOPED_TRACE names the reader in any failure, since every case shares the same two
  // expectations.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THAT(c.got, StartsWith(c.prefix));
    EXPECT_THAT(c.got, HasSubstr("not found"));
  }
}

TEST_F(PartitionConsoleTest, NamesAFilterCannotHoldAreRefusedBeforeAnyCommand) {
  for (const std::string name : {"db 01,vios1", "say \"hi\""}) {
    SCOPED_TRACE(name);
    const Result<LPAR> lpar = GetLPAR(*client_, "sys-a", name);
    ASSERT_FALSE(lpar);
    EXPECT_THAT(lpar.error().message(), StartsWith("failed to get LPAR " + name + " on sys-a: "));
    // Callers take "not found" to mean the partition is gone; this is not that.
    EXPECT_THAT(lpar.error().message(), ::testing::Not(HasSubstr("not found")));
    EXPECT_FALSE(GetLPARState(*client_, "sys-a", name));
    EXPECT_FALSE(GetLPARProfileSync(*client_, "sys-a", name));
    EXPECT_FALSE(GetLPARProcessorAllocation(*client_, "sys-a", name));
    EXPECT_FALSE(GetLPARMemoryAllocation(*client_, "sys-a", name));
    EXPECT_FALSE(GetLPARUsedVirtualSlots(*client_, "sys-a", name));
    EXPECT_FALSE(GetLPARNextVirtualSlot(*client_, "sys-a", name));
  }
  // The record is checked once after all fourteen calls, so not one of them may have reached the
  // console.
  EXPECT_THAT(ExecutedWords(), IsEmpty());
}

// The ID read takes two steps: a lookup through lpar_ids to learn the name, then the same by-name
// read that GetLPAR sends. This is why the result matches GetLPAR exactly.
TEST_F(PartitionConsoleTest, GetLPARByIDLooksTheNameUpThenReadsByName) {
  const Result<LPAR> odd = GetLPARByID(*client_, "sys-a", 3);
  ASSERT_TRUE(odd) << odd.error().message();
  EXPECT_EQ(odd->Name, kOddName);
  EXPECT_EQ(odd->State, "Not Activated");
  EXPECT_THAT(ExecutedWords(),
              ElementsAre(Words{"lssyscfg", "-r", "lpar", "-m", "sys-a", "--filter", "lpar_ids=3"},
                          Words{"lssyscfg", "-r", "lpar", "-m", "sys-a", "--filter",
                                std::string("lpar_names=") + kOddName}));
}

// The forced failure matches only the lpar_names read, so the ID lookup succeeds. The error then
// names "db 01", the name learned from that lookup, and carries the console's text.
TEST_F(PartitionConsoleTest, GetLPARByIDPassesTheSecondReadsErrorThrough) {
  server_->AddForcedFailure({"lssyscfg -r lpar -m sys-a --filter \"lpar_names=", 1,
                             "HSCL0000 forced by the test\n", ""});
  const Result<LPAR> db = GetLPARByID(*client_, "sys-a", 2);
  ASSERT_FALSE(db);
  EXPECT_THAT(db.error().message(), StartsWith("failed to get LPAR db 01 on sys-a: "));
  EXPECT_THAT(db.error().message(), HasSubstr("forced by the test"));
}

// The table covers three outcomes: sync enabled, sync disabled with a named current profile, and
// an inactive partition whose current profile is empty.
TEST_F(PartitionConsoleTest, GetLPARStateAndProfileSync) {
  struct Case {
    const char* lpar;
    const char* state;
    bool sync;
    const char* current_profile;
  };
  for (const Case& c : {
           Case{"db 01", "Running", true, "db normal"},
           Case{"vios1", "Running", false, "default"},
           Case{kOddName, "Not Activated", false, ""},
       }) {
    SCOPED_TRACE(c.lpar);
    const Result<std::string> state = GetLPARState(*client_, "sys-a", c.lpar);
    ASSERT_TRUE(state) << state.error().message();
    EXPECT_EQ(*state, c.state);
    const Result<LPARProfileSync> sync = GetLPARProfileSync(*client_, "sys-a", c.lpar);
    ASSERT_TRUE(sync) << sync.error().message();
    EXPECT_EQ(sync->SyncEnabled, c.sync);
    EXPECT_EQ(sync->CurrentProfile, c.current_profile);
  }
}

// The allocation reads return the console's attribute pairs as strings, unconverted, so callers
// read them by the console's own key names.
TEST_F(PartitionConsoleTest, ProcessorAndMemoryAllocation) {
  const Result<AttributeMap> procs = GetLPARProcessorAllocation(*client_, "sys-a", "db 01");
  ASSERT_TRUE(procs) << procs.error().message();
  EXPECT_EQ(procs->Get("curr_proc_units"), "1.5");
  EXPECT_EQ(procs->Get("run_proc_units"), "1.5");
  EXPECT_EQ(procs->Get("curr_procs"), "2");
  EXPECT_EQ(procs->Get("curr_sharing_mode"), "cap");
  const Result<AttributeMap> memory = GetLPARMemoryAllocation(*client_, "sys-a", "db 01");
  ASSERT_TRUE(memory) << memory.error().message();
  EXPECT_EQ(memory->Get("curr_mem"), "16384");
  EXPECT_EQ(memory->Get("run_mem"), "16384");
  EXPECT_EQ(memory->Get("mem_mode"), "ded");

  // A partition that is not active holds nothing.
  const Result<AttributeMap> idle = GetLPARMemoryAllocation(*client_, "sys-a", kOddName);
  ASSERT_TRUE(idle) << idle.error().message();
  EXPECT_EQ(idle->Get("curr_mem"), "0");
  // Only the last command is checked; it is the memory read for kOddName, sent at partition level
  // with the name filter.
  EXPECT_THAT(ExecutedWords().back(),
              ElementsAre("lshwres", "-r", "mem", "-m", "sys-a", "--level", "lpar", "--filter",
                          std::string("lpar_names=") + kOddName));
}

// One listing is sent per adapter subtype, in a fixed order. The used slots are gathered in that
// order, and subtypes with no adapters (virtualopti, vnic here) add nothing.
TEST_F(PartitionConsoleTest, UsedVirtualSlotsInSubtypeOrder) {
  const Result<std::vector<std::int64_t>> used =
      GetLPARUsedVirtualSlots(*client_, "sys-a", "db 01");
  ASSERT_TRUE(used) << used.error().message();
  // Ethernet 2, Fibre Channel 4, SCSI 3, serial 1 (slot 0 never counts), no vNIC.
  EXPECT_THAT(*used, ElementsAre(2, 4, 3, 1));
  std::vector<std::string> subtypes;
  for (const Words& words : ExecutedWords()) {
    // Every recorded command has the same 11-word shape: the subtype at index 4 and "-F slot_num"
    // at the end. A stray command of another shape fails here.
    ASSERT_EQ(words.size(), 11U);
    EXPECT_EQ(words[9], "-F");
    EXPECT_EQ(words[10], "slot_num");
    subtypes.push_back(words[4]);
  }
  EXPECT_THAT(subtypes, ElementsAre("eth", "fc", "virtualopti", "scsi", "serial", "vnic"));

  // An unknown partition fails every listing; that is no slot, not an error.
  const Result<std::vector<std::int64_t>> none =
      GetLPARUsedVirtualSlots(*client_, "sys-a", "nosuch");
  // Because a failed listing counts as empty, this call cannot tell an unknown partition from one
  // without adapters. The next-slot reader's error above comes from its own GetLPAR step.
  ASSERT_TRUE(none) << none.error().message();
  EXPECT_THAT(*none, IsEmpty());
}

// When the console answers the next-slot query, its number is used as is. ClearRecord before each
// case makes the count of one prove that no fallback read followed.
TEST_F(PartitionConsoleTest, NextVirtualSlotComesFromTheConsole) {
  struct Case {
    const char* lpar;
    std::int64_t slot;
  };
  for (const Case& c : {Case{"vios1", 3}, Case{"db 01", 5}, Case{kOddName, 2},
                        Case{"like-named", 3}}) {
    SCOPED_TRACE(c.lpar);
    server_->ClearRecord();
    const Result<std::int64_t> slot = GetLPARNextVirtualSlot(*client_, "sys-a", c.lpar);
    ASSERT_TRUE(slot) << slot.error().message();
    EXPECT_EQ(*slot, c.slot);
    EXPECT_EQ(ExecutedWords().size(), 1U);  // no fallback needed
  }
}

// Without the console's answer the client takes the slot after the highest used one, within
// the limit of the profile it reads.
TEST_F(PartitionConsoleTest, NextVirtualSlotFallsBackToTheCalculation) {
  // FailNextSlotQuery makes the console's own answer fail, so each case takes the fallback path.
  // Example: db 01's used slots top out at 4, so its next slot is 5.
  FailNextSlotQuery();
  struct Case {
    const char* lpar;
    std::int64_t slot;
  };
  for (const Case& c : {
           Case{"vios1", 22},      // gaps below 21 are not reused
           Case{"db 01", 5},
           Case{"like-named", 5},  // limit from the profile named like the partition
       }) {
    SCOPED_TRACE(c.lpar);
    server_->ClearRecord();
    // The record is cleared per case, so after the loop only the last case's commands
    // (like-named's) remain to be checked below.
    const Result<std::int64_t> slot = GetLPARNextVirtualSlot(*client_, "sys-a", c.lpar);
    ASSERT_TRUE(slot) << slot.error().message();
    EXPECT_EQ(*slot, c.slot);
  }
  // The profile read names the partition when it has no default profile.
  const Words profile_read = ExecutedWords().back();
  // The fallback's profile read filters on both the partition and the profile name, with the terms
  // joined by a comma inside one word.
  EXPECT_THAT(profile_read, ElementsAre("lssyscfg", "-r", "prof", "-m", "sys-a", "--filter",
                                        "lpar_names=like-named,profile_names=like-named"));
}

// Both failures are checked by exact message. "over" yields next slot 12 against max_virtual_slots
// 10. kOddName has no default profile and no profile named after it.
TEST_F(PartitionConsoleTest, NextVirtualSlotCalculationFailures) {
  FailNextSlotQuery();
  struct Case {
    const char* lpar;
    std::string message;
  };
  for (const Case& c : {
           // The slot after the highest used one lies beyond the profile's limit.
           Case{"over", "no available virtual slots: next slot 12 exceeds max_virtual_slots 10"},
           // No default profile and none named like the partition.
           Case{kOddName, std::string("failed to get LPAR profile: profile ") + kOddName +
                              " not found for LPAR " + kOddName + " on sys-a"},
       }) {
    SCOPED_TRACE(c.lpar);
    const Result<std::int64_t> slot = GetLPARNextVirtualSlot(*client_, "sys-a", c.lpar);
    // The streamed *slot is evaluated only when the assertion fails, which is when slot holds a
    // value, so the dereference is never made on an error.
    ASSERT_FALSE(slot) << *slot;
    EXPECT_EQ(slot.error().message(), c.message);
  }
}

// Partition "full" occupies slots 0-3 and may have 4 (max_virtual_slots 4): slots run 0-3,
// so the console answers next_avail_virtual_slot=none and the calculation must not offer 4.
TEST_F(PartitionConsoleTest, FullPartitionHasNoNextVirtualSlot) {
  // Slots number 0 to max−1, so next slot 4 is refused when max_virtual_slots is 4. Equality alone
  // is enough to reject, not only a larger value as with 12 against 10.
  const Result<std::int64_t> slot = GetLPARNextVirtualSlot(*client_, "sys-a", "full");
  ASSERT_FALSE(slot) << "got slot " << *slot;
  EXPECT_THAT(slot.error().message(), StartsWith("no available virtual slots: next slot 4"));
}

}  // namespace
}  // namespace vantrel::console
