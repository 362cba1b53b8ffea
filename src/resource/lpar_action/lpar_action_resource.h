#ifndef VANTREL_RESOURCE_LPAR_ACTION_LPAR_ACTION_RESOURCE_H_
#define VANTREL_RESOURCE_LPAR_ACTION_LPAR_ACTION_RESOURCE_H_

// The `vantrel_lpar_action` resource: one power action (start, network boot, SMS, Open
// Firmware, shutdown, hard shutdown, restart) performed on a partition when the resource is
// created, optionally followed by a wait for a state. Refresh follows the partition's state
// but never repeats the action; destroying the resource leaves the partition alone.

#include <chrono>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>

#include "common/error.h"
#include "provider_data/data.h"
#include "tfplugin/framework/resource.h"

namespace vantrel::resource {

class lparActionResource : public tf::Resource {
 public:
  // "<provider type name>_lpar_action".
  [[nodiscard]] std::string TypeName(std::string_view provider_type_name) const override;
  [[nodiscard]] tf::Schema GetSchema() const override;
  void Configure(const tf::ProviderData& data, tf::Diagnostics& diagnostics) override;

  // Checks the action's name and network boot settings when Terraform validates the
  // configuration, as Create will; settings not yet known are left to Create.
  void ValidateConfig(const tf::Value& config, tf::Diagnostics& diagnostics) const override;
  void Create(const tf::CreateRequest& request, tf::CreateResponse& response) override;
  void Read(const tf::ReadRequest& request, tf::ReadResponse& response) override;
  void Update(const tf::UpdateRequest& request, tf::UpdateResponse& response) override;
  void Delete(const tf::DeleteRequest& request, tf::DeleteResponse& response) override;

 private:
  // Waits until the partition reports `desired_state` (case ignored), reading it at once and
  // then every 5 seconds. Fails when a reading fails, when `timeout` has passed, or when
  // Terraform asks the provider to stop.
  [[nodiscard]] Status waitForState(std::string_view system_name, std::string_view lpar_name,
                                    std::string_view desired_state,
                                    std::chrono::nanoseconds timeout,
                                    const std::stop_token& stop) const;

  std::shared_ptr<const provider::Data> data_;
};

// A new, unconfigured `vantrel_lpar_action` resource, for the provider's resource list.
[[nodiscard]] std::unique_ptr<tf::Resource> NewLPARActionResource();

}  // namespace vantrel::resource

#endif  // VANTREL_RESOURCE_LPAR_ACTION_LPAR_ACTION_RESOURCE_H_
