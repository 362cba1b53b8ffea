#ifndef VANTREL_RESOURCE_LPAR_LPAR_RESOURCE_H_
#define VANTREL_RESOURCE_LPAR_LPAR_RESOURCE_H_

// The `vantrel_lpar` resource: one logical partition with its profile, processors, memory,
// slots and virtual adapters, and the server adapters that Virtual I/O Servers hold for it.
// Each operation lives in a file of its own (lpar_create.cc, lpar_read_import.cc, ...).

#include <memory>
#include <string>
#include <string_view>

#include "provider_data/data.h"
#include "tfplugin/framework/resource.h"

namespace vantrel::resource {

class lparResource : public tf::Resource,
                     public tf::ResourceWithImportState,
                     public tf::ResourceWithModifyPlan {
 public:
  // "<provider type name>_lpar".
  [[nodiscard]] std::string TypeName(std::string_view provider_type_name) const override;
  [[nodiscard]] tf::Schema GetSchema() const override;
  // Keeps the provider's Data; provider data of another type is an error that leaves the
  // resource as it was.
  void Configure(const tf::ProviderData& data, tf::Diagnostics& diagnostics) override;

  // Makes every check of Create that the configuration alone decides, as soon as Terraform
  // validates it; checks that read a value not yet known wait for the apply.
  void ValidateConfig(const tf::Value& config, tf::Diagnostics& diagnostics) const override;
  void Create(const tf::CreateRequest& request, tf::CreateResponse& response) override;
  void Read(const tf::ReadRequest& request, tf::ReadResponse& response) override;
  void Update(const tf::UpdateRequest& request, tf::UpdateResponse& response) override;
  void Delete(const tf::DeleteRequest& request, tf::DeleteResponse& response) override;
  void ImportState(const tf::ImportStateRequest& request,
                   tf::ImportStateResponse& response) override;
  // Plans the identifier a rename will give the partition, and refuses at plan time an update
  // that Update would refuse.
  void ModifyPlan(const tf::ModifyPlanRequest& request, tf::ModifyPlanResponse& response) override;

 private:
  // The provider's Data; nullptr with an error diagnostic before the provider is configured.
  [[nodiscard]] const provider::Data* ConfiguredData(tf::Diagnostics& diagnostics) const;

  std::shared_ptr<const provider::Data> data_;
};

// A new, unconfigured `vantrel_lpar` resource, for the provider's resource list.
[[nodiscard]] std::unique_ptr<tf::Resource> NewLPARResource();

}  // namespace vantrel::resource

#endif  // VANTREL_RESOURCE_LPAR_LPAR_RESOURCE_H_
