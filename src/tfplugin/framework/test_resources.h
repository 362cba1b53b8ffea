#ifndef VANTREL_TFPLUGIN_FRAMEWORK_TEST_RESOURCES_H_
#define VANTREL_TFPLUGIN_FRAMEWORK_TEST_RESOURCES_H_

// A small provider for the framework's tests: "test_machine" (every attribute kind, both
// plan modifiers, nested list and object, import, a state upgrade and a plan hook),
// "test_note" (the bare minimum) and the data source "test_lookup", all backed by an
// in-memory cloud that the provider hands out as its data.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "tfplugin/framework/model_schema.h"
#include "tfplugin/framework/provider.h"
#include "tfplugin/values/typed.h"
#include "tfplugin/values/typed_nested.h"

namespace vantrel::tf::testing {

struct DiskModel {
  String Name;
  Int64 SizeGb;
  String Serial;
};

struct NetworkModel {
  Int64 Vlan;
  String Mac;
};

struct MachineModel {
  String Id;
  String Name;
  Int64 Size;
  String Label;
  String Status;
  List<String> Tags;
  Float64 Ratio;
  Bool Enabled;
  NestedList<DiskModel> Disks;
  NestedObject<NetworkModel> Network;
};

// Schema version 1 of test_machine.
[[nodiscard]] const ModelSchema<MachineModel>& MachineSchema();

// Terraform's proposed new state for a machine: configuration values, and prior values for
// computed attributes the configuration leaves null (nested list elements matched by index).
// `prior` null (a create) gives the configuration itself.
[[nodiscard]] MachineModel ProposedMachine(const MachineModel& config,
                                           const std::optional<MachineModel>& prior);

// The remote system: machines by id, shared by all resource instances of one provider.
class FakeCloud {
 public:
  // Stores `machine` under a new id ("m-1", "m-2", ...) and returns the id.
  std::string Add(MachineModel machine);
  void Put(const std::string& id, MachineModel machine);
  [[nodiscard]] std::optional<MachineModel> Get(const std::string& id) const;
  bool Remove(const std::string& id);
  [[nodiscard]] std::size_t Count() const;

 private:
  mutable std::mutex mutex_;
  std::int64_t next_id_ = 1;
  std::map<std::string, MachineModel> machines_;
};

// The provider data record, as the real provider's {HMC, Client}.
struct CloudData {
  std::shared_ptr<FakeCloud> cloud;
};

// Provider "test": endpoint "fail" fails Configure, "wrong-type" hands out an int instead of
// CloudData, anything else hands out `cloud`.
class TestProvider : public Provider {
 public:
  explicit TestProvider(std::shared_ptr<FakeCloud> cloud) : cloud_(std::move(cloud)) {}
  [[nodiscard]] std::string TypeName() const override { return "test"; }
  [[nodiscard]] Schema GetSchema() const override;
  [[nodiscard]] ProviderData Configure(const ConfigureRequest& request,
                                       Diagnostics& diagnostics) override;
  [[nodiscard]] std::vector<DataSourceFactory> DataSources() const override;
  [[nodiscard]] std::vector<ResourceFactory> Resources() const override;

 private:
  std::shared_ptr<FakeCloud> cloud_;
};

}  // namespace vantrel::tf::testing

#endif  // VANTREL_TFPLUGIN_FRAMEWORK_TEST_RESOURCES_H_
