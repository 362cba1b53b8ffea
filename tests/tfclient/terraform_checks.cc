/*
 * Reproduces Terraform core's checks on a provider's answers and words every failure as
 * Terraform's summary and detail text. Each check builds a TerraformErrors list through Add. Its
 * messages name the provider by Source or ConfigAddress and end through BlamingProvider where
 * Terraform adds its provider-bug note. Several checks run in stages and return after the first
 * stage that produced errors, so a value that does not conform to the schema is not reported again
 * by later rules. The path-level rules come from the detail helpers; this file orders their
 * results and words them.
 */
#include "tfclient/terraform_checks.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "common/go_format.h"
#include "tfclient/check_internal.h"

namespace vantrel::tfclient {
namespace {

using detail::FormatError;
using detail::FormatErrorPrefixed;
using detail::PathErrors;

// BlamingProvider appends this after the sentence's final period, so the detail ends with a blank
// line and the provider-bug note.
constexpr std::string_view kProviderBug =
    "\n\nThis is a bug in the provider, which should be reported in the provider's own issue "
    "tracker.";
constexpr std::string_view kInvalidPlan = "Provider produced invalid plan";
constexpr std::string_view kInvalidObject = "Provider produced invalid object";
constexpr std::string_view kInvalidResult = "Provider returned invalid result object after apply";

// Terraform names the provider by its source address in some messages...
std::string Source(const Subject& subject) { return GoQuote(subject.provider_source); }
// ...and by its configuration address, provider["<source>"], in others.
std::string ConfigAddress(const Subject& subject) {
  // Quoted twice: the source inside the brackets, then the whole configuration address.
  return GoQuote("provider[" + GoQuote(subject.provider_source) + "]");
}

// Ends Terraform's sentence and adds its usual note that the provider is at fault.
std::string BlamingProvider(std::string text) { return text + "." + std::string(kProviderBug); }

// Every error in this file is appended here, with the summary copied and the detail moved in.
void Add(TerraformErrors& errors, std::string_view summary, std::string detail) {
  errors.push_back({std::string(summary), std::move(detail)});
}

// Compares only the value's type with the schema's implied type. The callers word each PathError
// in their own messages.
PathErrors TerraformChecksConformance(const ClientSchema& schema, const tf::Value& value) {
  return detail::TypeConformance(value.type(), schema.ImpliedType());
}

void AddWriteOnlyErrors(TerraformErrors& errors, std::string_view summary, const Subject& subject,
                        const ClientSchema& schema, const tf::Value& value, std::string_view when) {
  // One error per write-only path that holds a value. `when` finishes the sentence, e.g. "during
  // planning" or "after apply".
  for (const std::string& path : detail::WriteOnlyValuePaths(schema.attributes, value)) {
    Add(errors, summary,
        "Provider " + ConfigAddress(subject) + " returned a value for the write-only attribute \"" +
            subject.address + path + "\" " + std::string(when) +
            ". Write-only attributes cannot be read back from the provider. This is a bug in the "
            "provider, which should be reported in the provider's own issue tracker.");
  }
}

// The provider's local name as Terraform derives it from a resource type ("vantrel" from
// "vantrel_lpar.test", also behind "module.x." and "data." prefixes).
std::string ImpliedProviderName(std::string_view address) {
  // Trace for "module.a.module.b.data.vantrel_hmc.main": the loop strips "module." and "a.", then
  // "module." and "b."; the data prefix goes next, and the cut at the first '_' leaves "vantrel".
  // A module segment with no following dot makes find return npos; npos + 1 wraps to 0, so nothing
  // more is removed and the loop ends.
  while (address.starts_with("module.")) {
    address.remove_prefix(std::string_view("module.").size());
    address.remove_prefix(std::min(address.size(), address.find('.') + 1));
  }
  if (address.starts_with("data.")) address.remove_prefix(std::string_view("data.").size());
  // With no '_' or '.' left, the whole remainder is taken as the name.
  return std::string(address.substr(0, address.find_first_of("_.")));
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const TerraformError& error) {
  return out << "Error: " << error.summary << "\n\n" << error.detail;
}

std::string Describe(const TerraformErrors& errors) {
  if (errors.empty()) return "no errors";
  std::ostringstream out;
  // Every error, the last included, is followed by a blank line.
  for (const TerraformError& error : errors) out << error << "\n\n";
  return out.str();
}

std::string_view ActionName(Action action) {
  switch (action) {
    case Action::kNoOp:
      return "NoOp";
    case Action::kCreate:
      return "Create";
    case Action::kRead:
      return "Read";
    case Action::kUpdate:
      return "Update";
    case Action::kDeleteThenCreate:
      return "DeleteThenCreate";
    case Action::kCreateThenDelete:
      return "CreateThenDelete";
    case Action::kDelete:
      return "Delete";
  }
  // Reached only for a value outside the seven enumerators, such as one cast from an integer.
  return "?";
}

// A destroy is judged only by whether the plan is null. Otherwise three stages run in order, each
// only if the previous added nothing: write-only values, conformance, then plan validity against
// prior and config.
TerraformErrors CheckPlan(const Subject& subject, const ClientSchema& schema,
                          const tf::Value& prior, const tf::Value& config,
                          const tf::Value& planned) {
  TerraformErrors errors;
  if (config.IsNull()) {
    // A destroy: Terraform only accepts a null plan.
    if (!planned.IsNull()) {
      Add(errors, kInvalidPlan,
          BlamingProvider("Provider " + Source(subject) + " planned a non-null destroy value for " +
                          subject.address));
    }
    return errors;
  }
  AddWriteOnlyErrors(errors, kInvalidPlan, subject, schema, planned, "during planning");
  if (!errors.empty()) return errors;
  // Words a PathError with the instance address as its prefix. It is shared by the conformance
  // stage and the validity stage, so both read alike.
  const auto invalid = [&](const detail::PathError& error) {
    Add(errors, kInvalidPlan,
        BlamingProvider("Provider " + Source(subject) + " planned an invalid value for " +
                        FormatErrorPrefixed(error, subject.address)));
  };
  for (const detail::PathError& error : TerraformChecksConformance(schema, planned)) invalid(error);
  if (!errors.empty()) return errors;
  for (const detail::PathError& error : detail::AssertPlanValid(schema, prior, config, planned)) {
    invalid(error);
  }
  return errors;
}

// One error per path where the final plan breaks a value the saved plan knew. There is no earlier
// stage here.
TerraformErrors CheckFinalPlan(const Subject& subject, const ClientSchema& schema,
                               const tf::Value& earlier_planned, const tf::Value& final_planned) {
  TerraformErrors errors;
  for (const detail::PathError& error :
       detail::AssertObjectCompatible(schema, earlier_planned, final_planned)) {
    Add(errors, "Provider produced inconsistent final plan",
        BlamingProvider("When expanding the plan for " + subject.address +
                        " to include new values learned so far during apply, provider " +
                        Source(subject) + " produced an invalid new value for " +
                        FormatError(error)));
  }
  return errors;
}

// Examples: saved DeleteThenCreate with final Create counts as unchanged, and so does saved Update
// with final NoOp. Saved DeleteThenCreate with final CreateThenDelete blames Terraform. Saved
// Update with final Create blames the provider, "from Update to Create".
TerraformErrors CheckFinalPlanAction(const Subject& subject, Action planned_action,
                                     Action final_action) {
  TerraformErrors errors;
  const bool planned_replace =
      planned_action == Action::kDeleteThenCreate || planned_action == Action::kCreateThenDelete;
  // During apply the old object may already be gone, so Terraform plans the replacement as
  // a create and carries the saved action over.
  if (planned_replace && final_action == Action::kCreate) final_action = planned_action;
  if (planned_action == final_action) return errors;
  if (planned_action == Action::kUpdate && final_action == Action::kNoOp) return errors;
  const std::string from_to = "from " + std::string(ActionName(planned_action)) + " to " +
                              std::string(ActionName(final_action));
  const std::string context = "When expanding the plan for " + subject.address +
                              " to include new values learned so far during apply, ";
  // Equal actions have already returned, so this means two replacements in opposite order.
  const bool order_flipped = planned_replace && (final_action == Action::kDeleteThenCreate ||
                                                 final_action == Action::kCreateThenDelete);
  if (order_flipped) {
    // Terraform decides the order of a replacement itself, so it blames itself here.
    Add(errors, "Terraform produced inconsistent final plan",
        context + "the planned action changed " + from_to +
            ".\n\nThis is a bug in Terraform and should be reported.");
    return errors;
  }
  Add(errors, "Provider produced inconsistent final plan",
      BlamingProvider(context + "provider " + Source(subject) + " changed the planned action " +
                      from_to));
  return errors;
}

// Stages: conformance, then write-only values, then unknown paths. Unknown paths do not return,
// but any error skips the planned-versus-new compatibility check, and Delete skips it always. The
// null rules follow only for an otherwise clean result without a provider error.
TerraformErrors CheckApplyResult(const Subject& subject, const ClientSchema& schema, Action action,
                                 const tf::Value& planned, const tf::Value& new_state,
                                 bool provider_reported_error) {
  TerraformErrors errors;
  for (const detail::PathError& error : TerraformChecksConformance(schema, new_state)) {
    Add(errors, kInvalidObject,
        BlamingProvider("Provider " + ConfigAddress(subject) +
                        " produced an invalid value after apply for " +
                        FormatErrorPrefixed(error, subject.address) +
                        ". The result cannot not be saved in the Terraform state"));
  }
  if (!errors.empty()) return errors;
  AddWriteOnlyErrors(errors, kInvalidObject, subject, schema, new_state, "after apply");
  if (!errors.empty()) return errors;
  for (const std::string& path : detail::UnknownValuePaths(new_state)) {
    Add(errors, kInvalidResult,
        "After the apply operation, the provider still indicated an unknown value for " +
            subject.address + path +
            ". All values must be known after apply, so this is always a bug in the provider and "
            "should be reported in the provider's own repository. Terraform will still save the "
            "other known object values in the state.");
  }
  // Terraform lets the provider's own error explain the rest rather than pile up follow-ups.
  if (action != Action::kDelete && errors.empty() && !provider_reported_error) {
    for (const detail::PathError& error :
         detail::AssertObjectCompatible(schema, planned, new_state)) {
      Add(errors, "Provider produced inconsistent result after apply",
          BlamingProvider("When applying changes to " + subject.address + ", provider " +
                          ConfigAddress(subject) +
                          " produced an unexpected new value: " + FormatError(error)));
    }
  }
  // Example: a Create that returns null gets "returned a null object"; a Delete that returns an
  // object gets "returned a non-null object".
  if (!errors.empty() || provider_reported_error) return errors;
  const std::string plan = "After applying a " + std::string(ActionName(action)) + " plan, ";
  if (action == Action::kDelete && !new_state.IsNull()) {
    Add(errors, kInvalidResult,
        plan + "the provider returned a non-null object for " + subject.address +
            ". Destroying should always produce a null value, so this is always a bug in the "
            "provider and should be reported in the provider's own repository. Terraform will "
            "still save this errant object in the state for debugging and recovery.");
  }
  if (action != Action::kDelete && new_state.IsNull()) {
    Add(errors, kInvalidResult,
        plan + "the provider returned a null object for " + subject.address +
            ". Only destroying should always produce a null value, so this is always a bug in the "
            "provider and should be reported in the provider's own repository.");
  }
  return errors;
}

// Unknown values and conformance errors are collected in the same stage, so one answer can get
// both. Write-only values are checked only when neither appears.
TerraformErrors CheckReadResult(const Subject& subject, const ClientSchema& schema,
                                const tf::Value& new_state) {
  TerraformErrors errors;
  const std::string prefix = "Provider " + Source(subject) + " planned an invalid value for " +
                             subject.address + " during refresh: ";
  if (!new_state.IsWhollyKnown()) {
    Add(errors, kInvalidObject,
        BlamingProvider(prefix + "The returned state contains unknown values"));
  }
  for (const detail::PathError& error : TerraformChecksConformance(schema, new_state)) {
    Add(errors, kInvalidObject, BlamingProvider(prefix + FormatError(error)));
  }
  if (!errors.empty()) return errors;
  AddWriteOnlyErrors(errors, kInvalidObject, subject, schema, new_state, "during refresh");
  return errors;
}

TerraformErrors CheckImportedRead(const Subject& subject, const ClientSchema& schema,
                                  const tf::Value& new_state) {
  TerraformErrors errors = CheckReadResult(subject, schema, new_state);
  // The missing-object error is added only when the ordinary read checks pass. A null read is
  // therefore refused after import but not on refresh.
  if (errors.empty() && new_state.IsNull()) {
    Add(errors, "Cannot import non-existent remote object",
        "While attempting to import an existing object to " + GoQuote(subject.address) +
            ", the provider detected that no object exists with the given id. Only pre-existing "
            "objects can be imported; check that the id is correct and that it is associated "
            "with the provider's configured region or endpoint, or use \"terraform apply\" to "
            "create a new remote object for this resource.");
  }
  return errors;
}

TerraformErrors CheckDataSourceResult(const Subject& subject, const ClientSchema& schema,
                                      const tf::Value& state) {
  TerraformErrors errors;
  for (const detail::PathError& error : TerraformChecksConformance(schema, state)) {
    Add(errors, kInvalidObject,
        BlamingProvider("Provider " + ConfigAddress(subject) + " produced an invalid value for " +
                        FormatErrorPrefixed(error, subject.address)));
  }
  if (!errors.empty()) return errors;
  // Null and not-wholly-known exclusive: a null state gets only the null error.
  if (state.IsNull()) {
    Add(errors, "Provider produced null object",
        BlamingProvider("Provider " + ConfigAddress(subject) + " produced a null value for " +
                        subject.address));
  } else if (!state.IsWhollyKnown()) {
    Add(errors, kInvalidObject,
        BlamingProvider("Provider " + ConfigAddress(subject) + " produced a value for " +
                        subject.address + " that is not wholly known"));
  }
  return errors;
}

// Examples: two stubs whose first is null give both the multiple-states and the null-resource
// errors. An empty list gives only "Import returned no resources".
TerraformErrors CheckImportResult(const Subject& subject, std::string_view import_id,
                                  const std::vector<ImportedResource>& imported) {
  TerraformErrors errors;
  const std::string attempt =
      "While attempting to import with ID " + std::string(import_id) + ", the provider";
  if (imported.size() > 1) {
    Add(errors, "Multiple import states not supported",
        attempt + " returned multiple resource instance states. This is not currently supported.");
  }
  if (imported.empty()) {
    // Terraform's text runs "provider" and "returned" together.
    Add(errors, "Import returned no resources", attempt + "returned no instance states.");
    return errors;
  }
  // An empty type name gives a summary with an empty detail, and the null-state check is skipped.
  if (imported.front().type_name.empty()) {
    Add(errors, "import of " + subject.address + " didn't set type", "");
    return errors;
  }
  if (imported.front().state.IsNull()) {
    Add(errors, "Import returned null resource", attempt + "returned an instance with no state.");
  }
  return errors;
}

// Conformance errors end the check. Otherwise each unknown path and a null result each add an
// upgrade error in the same stage, all with the same wording.
TerraformErrors CheckUpgradeResult(const Subject& subject, const ClientSchema& schema,
                                   const tf::Value& upgraded) {
  TerraformErrors errors;
  const auto invalid = [&](const std::string& problem) {
    Add(errors, "Invalid resource state upgrade",
        "The " + ImpliedProviderName(subject.address) + " provider upgraded the state for " +
            subject.address +
            " from a previous version, but produced an invalid result: " + problem + ".");
  };
  for (const detail::PathError& error : TerraformChecksConformance(schema, upgraded))
    invalid(FormatError(error));
  if (!errors.empty()) return errors;
  // Ours, not Terraform's (see the header): the text is what encoding the unknown value into
  // the state would report, had Terraform not turned it into null first.
  for (const std::string& path : detail::UnknownValuePaths(upgraded)) {
    // The path and fixed message form a PathError, so FormatError words it like a conformance
    // error.
    invalid(FormatError({path, "value is not known"}));
  }
  if (upgraded.IsNull()) invalid("the upgraded object is null");
  return errors;
}

}  // namespace vantrel::tfclient
