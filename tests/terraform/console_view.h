#ifndef VANTREL_TESTS_TERRAFORM_CONSOLE_VIEW_H_
#define VANTREL_TESTS_TERRAFORM_CONSOLE_VIEW_H_

// What the simulated console holds, read the way an administrator reads it: console
// listings over SSH, parsed here rather than by the provider's readers, so that a fault in
// those readers cannot hide itself.

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "common/error.h"
#include "consoleclient/session/client.h"
#include "hmcsim/ssh/server.h"
#include "test_support.h"

namespace vantrel::tftest {

// One virtual SCSI or Fibre Channel adapter of one partition, as `lshwres` lists it. Remote
// fields keep the console's text ("any" for a server adapter open to every client).
struct StorageAdapter {
  std::string lpar_name;
  std::int64_t lpar_id = 0;
  std::int64_t slot = 0;
  std::string adapter_type;  // "client" or "server"
  std::string remote_lpar_id;
  std::string remote_slot;

  auto operator<=>(const StorageAdapter&) const = default;
};

// "vios1 (1) slot 31 server -> 9/3", for failure messages.
std::ostream& operator<<(std::ostream& out, const StorageAdapter& adapter);

// The partitions and the virtual SCSI and Fibre Channel adapters of one managed system.
struct StorageContents {
  std::map<std::string, std::int64_t> partitions;  // name to partition ID
  std::set<StorageAdapter> scsi;
  std::set<StorageAdapter> fc;

  bool operator==(const StorageContents&) const = default;
};

// What `after` holds that `before` does not.
[[nodiscard]] StorageContents Added(const StorageContents& before, const StorageContents& after);

// One SSH session to the console, for reading it.
class ConsoleView {
 public:
  // Connects as "hscroot" with `password`, trusting the server's host key through a
  // known_hosts file written to `dir`.
  [[nodiscard]] static Result<std::unique_ptr<ConsoleView>> Connect(
      const hmcsim::Server& server, const vantrel::testing::TempDir& dir,
      const std::string& password);

  // The output of one console command; a non-zero exit is an error holding the output.
  [[nodiscard]] Result<std::string> Run(const std::string& command) const;

  // Every partition of `system`: name to partition ID.
  [[nodiscard]] Result<std::map<std::string, std::int64_t>> Partitions(
      const std::string& system) const;

  // Every virtual adapter of `subtype` ("scsi" or "fc") of every partition of `system`.
  [[nodiscard]] Result<std::set<StorageAdapter>> StorageAdapters(const std::string& system,
                                                                 const std::string& subtype) const;

  // Everything StorageContents holds, for `system`.
  [[nodiscard]] Result<StorageContents> Contents(const std::string& system) const;

  // The slots of every virtual Ethernet adapter of partition `lpar_name`, with the port
  // VLAN of each.
  [[nodiscard]] Result<std::map<std::int64_t, std::int64_t>> EthernetSlots(
      const std::string& system, const std::string& lpar_name) const;

 private:
  explicit ConsoleView(std::unique_ptr<console::Client> client) : client_(std::move(client)) {}

  // The comma-separated fields of every line of a `-F` listing; none when the console
  // found nothing.
  [[nodiscard]] Result<std::vector<std::vector<std::string>>> Rows(
      const std::string& command) const;

  std::unique_ptr<console::Client> client_;
};

}  // namespace vantrel::tftest

#endif  // VANTREL_TESTS_TERRAFORM_CONSOLE_VIEW_H_
