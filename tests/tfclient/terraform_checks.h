#ifndef VANTREL_TESTS_TFCLIENT_TERRAFORM_CHECKS_H_
#define VANTREL_TESTS_TFCLIENT_TERRAFORM_CHECKS_H_

// Terraform core's own checks on a provider's answers, so that an end-to-end test fails with
// Terraform's wording wherever real Terraform would refuse the answer.
//
// Every Check function returns the errors Terraform would report, in Terraform's summary and
// detail text; an empty list means Terraform accepts the answer. Values are expected to have
// been decoded against the schema's implied type (as Terraform decodes them), and prior and
// config values to be what Terraform itself would send.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "tfclient/client_schema.h"
#include "tfplugin/values/attribute_path.h"
#include "tfplugin/values/value.h"

namespace vantrel::tfclient {

// The source address Terraform knows our provider by.
inline constexpr std::string_view kProviderSource = "registry.terraform.io/vantrel/vantrel";

// What Terraform's messages name: the resource instance and the provider serving it.
struct Subject {
  // The instance address as in the configuration, e.g. "vantrel_lpar.test".
  // For data sources with the "data." prefix: "data.vantrel_hmc.main".
  std::string address;
  // The provider's source address, which Terraform quotes in most messages.
  std::string provider_source = std::string(kProviderSource);
};

// One error diagnostic as Terraform prints it: the headline and the text below it.
struct TerraformError {
  std::string summary;  // e.g. "Provider produced invalid plan"
  std::string detail;   // the explanation, naming the provider, the instance and the value

  friend bool operator==(const TerraformError&, const TerraformError&) = default;
};

// The errors of one check, in the order Terraform reports them; empty when accepted.
using TerraformErrors = std::vector<TerraformError>;

// Writes "Error: <summary>\n\n<detail>" as Terraform's CLI does, for assertion messages.
std::ostream& operator<<(std::ostream& out, const TerraformError& error);
// All errors one after another, for assertion messages; "no errors" when there are none.
[[nodiscard]] std::string Describe(const TerraformErrors& errors);

// The action Terraform plans for a resource instance, named as Terraform names it.
enum class Action : std::uint8_t {
  kNoOp,
  kCreate,
  kRead,
  kUpdate,
  kDeleteThenCreate,
  kCreateThenDelete,
  kDelete,
};
// "NoOp", "Create", "Read", "Update", "DeleteThenCreate", "CreateThenDelete", "Delete".
[[nodiscard]] std::string_view ActionName(Action action);

// --- What Terraform sends ---------------------------------------------------------------

// The proposed_new_state Terraform sends with PlanResourceChange: prior and config merged
// attribute by attribute (computed attributes left null in config keep their prior value,
// nested attributes are merged element by element). `prior` is null on create. Fails only
// when the values do not have the schema's implied type.
[[nodiscard]] Result<tf::Value> ProposedNewState(const ClientSchema& schema, const tf::Value& prior,
                                                 const tf::Value& config);

// The value Terraform plans for a data source it cannot read during plan: the configuration
// with every computed attribute left null there unknown.
[[nodiscard]] Result<tf::Value> PlannedDataSourceState(const ClientSchema& schema,
                                                       const tf::Value& config);

// --- PlanResourceChange ------------------------------------------------------------------

// "Provider produced invalid plan": write-only attributes must be planned null, the plan
// must conform to the schema, a destroy (null config) must be planned null and otherwise
// every attribute must be planned as configured, as in the prior state, or (when computed
// and not configured) freely; nested attributes must keep the configured element count and
// keys and may not be planned wholly unknown once configured.
[[nodiscard]] TerraformErrors CheckPlan(const Subject& subject, const ClientSchema& schema,
                                        const tf::Value& prior, const tf::Value& config,
                                        const tf::Value& planned);

// The response's requires_replace paths: each must lead somewhere in the prior or the
// planned value. Nothing is checked on create (null prior), which Terraform ignores.
[[nodiscard]] TerraformErrors CheckRequiresReplace(const Subject& subject, const tf::Value& prior,
                                                   const tf::Value& planned,
                                                   const std::vector<tf::AttributePath>& paths);

// The requires_replace paths that make Terraform replace the instance: those whose planned
// value is not known to equal the prior one. None on create.
[[nodiscard]] std::vector<tf::AttributePath> ReplacePathsThatChanged(
    const tf::Value& prior, const tf::Value& planned, const std::vector<tf::AttributePath>& paths);

// The action Terraform derives from a plan: Create without prior state, a replacement when
// a requires_replace path changed (CreateThenDelete with create_before_destroy), NoOp when
// the plan is known to equal the prior state, Update otherwise; Delete for a null plan.
[[nodiscard]] Action PlannedAction(const tf::Value& prior, const tf::Value& planned,
                                   const std::vector<tf::AttributePath>& changed_replace_paths,
                                   bool create_before_destroy);

// --- Apply ------------------------------------------------------------------------------

// "Provider produced inconsistent final plan": the plan made again during apply must keep
// every value that was known in the saved plan; earlier unknowns may become anything.
[[nodiscard]] TerraformErrors CheckFinalPlan(const Subject& subject, const ClientSchema& schema,
                                             const tf::Value& earlier_planned,
                                             const tf::Value& final_planned);

// The action of the plan made during apply must be the saved one, except that an Update may
// become a NoOp (and a replacement re-planned without prior state counts as the same
// replacement).
[[nodiscard]] TerraformErrors CheckFinalPlanAction(const Subject& subject, Action planned_action,
                                                   Action final_action);

// ApplyResourceChange's new_state for a change of `action` (Create, Update or Delete; the
// two halves of a replacement are applied as Delete and Create): it must conform to the
// schema, hold write-only attributes null and no unknown values; unless the provider also
// reported an error, it must keep every value known in `planned` ("Provider produced
// inconsistent result after apply"), be null after Delete and non-null otherwise.
[[nodiscard]] TerraformErrors CheckApplyResult(const Subject& subject, const ClientSchema& schema,
                                               Action action, const tf::Value& planned,
                                               const tf::Value& new_state,
                                               bool provider_reported_error);

// --- Reads, import, upgrade --------------------------------------------------------------

// ReadResource's new_state: wholly known, conformant, write-only attributes null. A null
// state means the object is gone, which is not an error.
[[nodiscard]] TerraformErrors CheckReadResult(const Subject& subject, const ClientSchema& schema,
                                              const tf::Value& new_state);

// ReadDataSource's state: conformant, not null, wholly known.
[[nodiscard]] TerraformErrors CheckDataSourceResult(const Subject& subject,
                                                    const ClientSchema& schema,
                                                    const tf::Value& state);

// One entry of ImportResourceState's imported_resources.
struct ImportedResource {
  std::string type_name;  // the resource type the state belongs to
  tf::Value state;        // decoded against that type's schema
};

// ImportResourceState's answer to importing `import_id`: exactly one resource, its type name
// set and its state not null. (Terraform then reads the stub with ReadResource; a null read
// there is "Cannot import non-existent remote object", see CheckImportedRead.)
[[nodiscard]] TerraformErrors CheckImportResult(const Subject& subject, std::string_view import_id,
                                                const std::vector<ImportedResource>& imported);

// The ReadResource that follows an import: besides CheckReadResult's rules, the object must
// exist.
[[nodiscard]] TerraformErrors CheckImportedRead(const Subject& subject, const ClientSchema& schema,
                                                const tf::Value& new_state);

// UpgradeResourceState's upgraded_state: of the current schema's type, wholly known and not
// null. (Terraform itself only refuses a non-conformant value: it silently stores unknowns
// as null and a null result as no object at all, so those two errors are ours, worded like
// Terraform's upgrade error.)
[[nodiscard]] TerraformErrors CheckUpgradeResult(const Subject& subject, const ClientSchema& schema,
                                                 const tf::Value& upgraded);

}  // namespace vantrel::tfclient

#endif  // VANTREL_TESTS_TFCLIENT_TERRAFORM_CHECKS_H_
