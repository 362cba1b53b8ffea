/*
 * Tests the partition readers in two ways. The parsers get console output text directly and are
 * compared field by field with expected LPAR values. The client-facing queries run against a
 * disconnected client, so only their error wrapping and the up-front name check can be seen. The
 * disconnected cases check that each query's own prefix is joined to the "not connected to HMC"
 * cause and that Is still finds that cause through the wrap. The name-check cases check that the
 * filter refusal is what gets reported, and not a connection error.
 */
#include "consoleclient/lpar/lpar_queries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "consoleclient/session/disconnected_client_test_util.h"
#include "consoleclient/session/errors.h"
#include "consoleclient/readers/parser.h"

namespace vantrel::console {
namespace {

using test_util::errorOf;
using test_util::disconnectedClient;

// Builds the LPAR one listing line should give: the RMC address fills both RMCIPAddress and
// IPAddress, every field outside the listing stays at its default, and SystemName is fixed to
// "sys1" to match what the cases pass to the parser.
LPAR listed(std::string name, std::int64_t id, std::string state, std::string default_profile,
            std::string curr_profile, std::string env, std::string rmc_state, std::string rmc_ip,
            std::string os) {
  LPAR lpar;
  lpar.Name = std::move(name);
  lpar.ID = id;
  lpar.State = std::move(state);
  lpar.DefaultProfile = std::move(default_profile);
  lpar.CurrentProfile = std::move(curr_profile);
  lpar.Environment = std::move(env);
  lpar.RMCState = std::move(rmc_state);
  // rmc_ip is copied here before it is moved on the next line; in the other order RMCIPAddress
  // would read a moved-from string.
  lpar.RMCIPAddress = rmc_ip;
  lpar.IPAddress = std::move(rmc_ip);
  lpar.OSVersion = std::move(os);
  lpar.SystemName = "sys1";
  return lpar;
}

// Covers several cases: two lines kept in output order; a quoted value keeping its comma, which
// shows the line is not split at every comma; a short line whose missing fields stay empty; an ID
// of "none" read as 0; and a notice or empty output giving no partition at all.
TEST(ParseLPARsFromOutputTest, ReadsOnePartitionPerLineByFieldPosition) {
  const struct {
    std::string name;
    std::string output;
    std::vector<LPAR> want;
  } cases[] = {
      {"two lines in output order",
       "vios1,1,Running,default,default,vioserver,active,10.0.0.11,VIOS 3.1.4.10\n"
       "aix1,5,Not Activated,normal,,aixlinux,inactive,,Unknown\n",
       {listed("vios1", 1, "Running", "default", "default", "vioserver", "active", "10.0.0.11",
               "VIOS 3.1.4.10"),
        listed("aix1", 5, "Not Activated", "normal", "", "aixlinux", "inactive", "", "Unknown")}},
      {"a quoted value keeps its comma",
       R"("web,1",7,Running,p,p,aixlinux,active,10.0.0.7,"AIX 7.3, TL2")",
       {listed("web,1", 7, "Running", "p", "p", "aixlinux", "active", "10.0.0.7",
               "AIX 7.3, TL2")}},
      {"a short line leaves the later fields empty", "lp3,3,Running",
       {listed("lp3", 3, "Running", "", "", "", "", "", "")}},
      {"an unreadable ID is 0", "lp4,none,Running",
       {listed("lp4", 0, "Running", "", "", "", "", "", "")}},
      {"an empty listing", "No results were found.", {}},
      {"no output", "", {}},
  };
  for (const auto& c : cases) {
    // The loop shares one EXPECT, so the case name is traced to tell failures apart.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parseLPARsFromOutput(c.output, "sys1"), c.want);
  }
}

TEST(LparFromAttributesTest, FillsEveryFieldOfASinglePartitionRead) {
  // The input comes from parseAttributes, so this test also depends on that parser splitting
  // name=value pairs at commas.
  const AttributeMap attributes = parseAttributes(
      "name=aix1,lpar_id=5,lpar_env=aixlinux,state=Running,os_version=AIX 7.3 7300-02-01,"
      "logical_serial_num=06535CC5,default_profile=normal,curr_profile=prod,lpar_type=aixlinux,"
      "boot_mode=norm,keylock=manual,mem_mode=ded,work_group=wg1,rmc_state=active,"
      "rmc_ipaddr=10.0.0.5,power_ctrl_lpar_ids=none,allow_perf_collection=1");
  LPAR want;
  want.Name = "aix1";
  want.ID = 5;
  want.State = "Running";
  // ProfileName and CurrentProfile are both expected from curr_profile=prod, not from
  // default_profile=normal.
  want.ProfileName = "prod";
  want.SystemName = "sys1";
  want.OSVersion = "AIX 7.3 7300-02-01";
  want.RMCState = "active";
  want.RMCIPAddress = "10.0.0.5";
  want.LogicalSerialNumber = "06535CC5";
  want.DefaultProfile = "normal";
  want.CurrentProfile = "prod";
  want.PartitionType = "aixlinux";
  want.BootMode = "norm";
  want.KeylockPosition = "manual";
  want.MemoryMode = "ded";
  want.WorkloadGroup = "wg1";
  want.Environment = "aixlinux";
  // IPAddress repeats rmc_ipaddr, just as the listing path copies the RMC address into both
  // fields.
  want.IPAddress = "10.0.0.5";
  want.AllowPerfCollection = "1";
  EXPECT_EQ(lparFromAttributes(attributes, "sys1"), want);
}

// Real consoles print the keylock as lpar_keylock and the workload group as work_group_id.
TEST(LparFromAttributesTest, FallsBackToTheConsolesAttributeNames) {
  // Each case prints a different mix of the primary names (keylock, work_group) and the console's
  // names (lpar_keylock, work_group_id): only the fallback, both (the primary wins, "manual"), the
  // primary printed empty (it still wins, giving ""), and neither.
  const struct {
    std::string line;
    std::string want_keylock;
    std::string want_work_group;
  } cases[] = {
      {"name=a,lpar_keylock=norm,work_group_id=none", "norm", "none"},
      {"name=a,keylock=manual,lpar_keylock=norm,work_group=wg1,work_group_id=2", "manual", "wg1"},
      // Printed but empty still counts as printed.
      {"name=a,keylock=,lpar_keylock=norm,work_group=,work_group_id=2", "", ""},
      {"name=a", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const LPAR lpar = lparFromAttributes(parseAttributes(c.line), "sys1");
    EXPECT_EQ(lpar.KeylockPosition, c.want_keylock);
    EXPECT_EQ(lpar.WorkloadGroup, c.want_work_group);
  }
}

// Callers treat "not found" as the partition being gone, so output without any attribute
// (a notice, an empty listing) must say so, and only such output.
TEST(ParseLPARFromOutputTest, OutputWithoutAttributesIsNotFound) {
  // None of these outputs holds a name=value pair, so each must give exactly the not-found message
  // built from the names passed in.
  for (const std::string output : {"", "No results were found.", "HSCL8012 no such thing"}) {
    const Result<LPAR> lpar = parseLPARFromOutput(output, "sys1", "lp1");
    ASSERT_FALSE(lpar) << output;
    EXPECT_EQ(lpar.error().message(), "LPAR lp1 not found on sys1");
  }
  // By contrast, one attribute line is enough to succeed, and the ID comes from lpar_id, here 4.
  const Result<LPAR> lpar = parseLPARFromOutput("name=lp1,lpar_id=4\n", "sys1", "lp1");
  ASSERT_TRUE(lpar) << lpar.error().message();
  EXPECT_EQ(lpar->ID, 4);
}

// Only the value 1 reads as true, so "2" gives false. Values after the second are ignored.
// Whitespace and the trailing newline around the output are trimmed. A quoted profile keeps its
// comma, so "1,\"prod, tuned\"" gives true and "prod, tuned".
TEST(ParseLPARProfileSyncTest, ReadsFlagAndCurrentProfile) {
  const struct {
    std::string output;
    LPARProfileSync want;
  } cases[] = {
      {"1,prof1", {true, "prof1"}},
      {"0,prof1", {false, "prof1"}},
      {"2,prof1", {false, "prof1"}},
      {"1,,extra", {true, ""}},
      {"  1,prof1\n", {true, "prof1"}},
      {R"(1,"prod, tuned")", {true, "prod, tuned"}},
  };
  for (const auto& c : cases) {
    const Result<LPARProfileSync> sync = parseLPARProfileSync(c.output);
    ASSERT_TRUE(sync) << c.output << ": " << sync.error().message();
    EXPECT_EQ(*sync, c.want) << c.output;
  }
}

TEST(ParseLPARProfileSyncTest, FewerThanTwoValuesIsAnError) {
  // The error repeats the raw output unchanged after the colon, so a notice line shows up verbatim
  // in the message.
  for (const std::string output : {"1", "", "No results were found."}) {
    const Result<LPARProfileSync> sync = parseLPARProfileSync(output);
    ASSERT_FALSE(sync) << output;
    EXPECT_EQ(sync.error().message(), "unexpected output format: " + output);
  }
}

// Names with spaces ("sys 1", "lp 1") check that messages carry the names as given, even though
// the system name is quoted for the shell in the command.
TEST(LparQueriesTest, WrapCommandErrorsInTheirOwnMessage) {
  const std::unique_ptr<Client> client = disconnectedClient();
  const struct {
    std::string name;
    Error error;
    std::string want;
  } cases[] = {
      {"ListLPARs", errorOf(ListLPARs(*client, "sys 1")), "failed to list LPARs on sys 1"},
      {"GetLPAR", errorOf(GetLPAR(*client, "sys1", "lp 1")), "failed to get LPAR lp 1 on sys1"},
      {"GetLPARByID", errorOf(GetLPARByID(*client, "sys1", 7)),
       "failed to get LPAR ID 7 on sys1"},
      {"GetLPARState", errorOf(GetLPARState(*client, "sys1", "lp1")),
       "failed to get LPAR state for lp1 on sys1"},
      {"GetLPARProfileSync", errorOf(GetLPARProfileSync(*client, "sys1", "lp1")),
       "failed to get LPAR sync profile for lp1 on sys1"},
      {"GetLPARProcessorAllocation", errorOf(GetLPARProcessorAllocation(*client, "sys1", "lp1")),
       "failed to get processor allocation for LPAR lp1 on sys1"},
      {"GetLPARMemoryAllocation", errorOf(GetLPARMemoryAllocation(*client, "sys1", "lp1")),
       "failed to get memory allocation for LPAR lp1 on sys1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every query must wrap exactly once: its prefix, then the client's cause.
    EXPECT_EQ(c.error.message(), c.want + ": not connected to HMC");
    // Is must still see the not-connected cause through the wrap so that callers can tell a lost
    // session apart.
    EXPECT_TRUE(Is(c.error, ErrNotConnected()));
  }
}

// Names with a comma or a double quote are refused by the filter check, and the message is the
// query's prefix followed by the filter's reason.
TEST(LparQueriesTest, RefuseNamesAFilterCannotCarryBeforeSendingAnything) {
  const std::unique_ptr<Client> client = disconnectedClient();
  const std::string comma = "partition name holds a comma, which a console filter reads as a "
                            "separator between names";
  const std::string quote = "partition name holds a double quote, which would end the console "
                            "filter";
  const struct {
    std::string name;
    Error error;
    std::string want;
  } cases[] = {
      {"GetLPAR", errorOf(GetLPAR(*client, "sys1", "a,b")),
       "failed to get LPAR a,b on sys1: " + comma},
      {"GetLPAR quote", errorOf(GetLPAR(*client, "sys1", R"(a"b)")),
       R"(failed to get LPAR a"b on sys1: )" + quote},
      {"GetLPARState", errorOf(GetLPARState(*client, "sys1", "a,b")),
       "failed to get LPAR state for a,b on sys1: " + comma},
      {"GetLPARProfileSync", errorOf(GetLPARProfileSync(*client, "sys1", "a,b")),
       "failed to get LPAR sync profile for a,b on sys1: " + comma},
      {"GetLPARProcessorAllocation",
       errorOf(GetLPARProcessorAllocation(*client, "sys1", "a,b")),
       "failed to get processor allocation for LPAR a,b on sys1: " + comma},
      {"GetLPARMemoryAllocation", errorOf(GetLPARMemoryAllocation(*client, "sys1", "a,b")),
       "failed to get memory allocation for LPAR a,b on sys1: " + comma},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.error.message(), c.want);
    // A not-connected cause here would mean a command was attempted; its absence shows the refusal
    // came first.
    EXPECT_FALSE(Is(c.error, ErrNotConnected()));
  }
}

}  // namespace
}  // namespace vantrel::console
