/*
 * Shapes and judges the plan of an in-place change before any console command runs.
 * keepUnconfiguredValues first rebuilds the framework's plan: unconfigured optional computed
 * attributes take the prior state's values, configured adapter lists are paired with the prior
 * ones by identity, and aliases are copied into their canonical attributes. When nothing else
 * changes, it also restores the console-reported values. reviewUpdatePlan then reads that result
 * against the attribute table to refuse, require a shutdown, or warn, and it uses diffList and
 * describeListElement to name each adapter removed or replaced. checkPlannedRanges checks each
 * min/desired/max triple, taking it from the derived create configuration when the identifier is
 * empty or unknown, and from the planned model otherwise.
 */
#include "resource/lpar_update/lpar_plan_review.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "consoleclient/readers/text_util.h"
#include "resource/common/plan_error.h"
#include "resource/lpar/lpar_create_config.h"
#include "resource/lpar/lpar_schema.h"
#include "resource/lpar_adapters/adapter_pairing.h"
#include "resource/lpar_update/lpar_attribute_classes.h"
#include "resource/lpar_update/lpar_update_plan.h"

namespace vantrel::resource {
namespace {

// Every list here except io_slots is keyed by virtual_slot_number in listIdentity. The order here
// sets the order of removals in the live-removal messages.
constexpr std::string_view kAdapterAndSlotLists[] = {"io_slots",
                                                     "virtual_eth_adapters",
                                                     "virtual_fc_adapters",
                                                     "virtual_scsi_adapters",
                                                     "virtual_serial_adapters",
                                                     "vnic_adapters"};

// The figures of one minimum/desired/maximum triple, each when known.
struct RangeFigures {
  // Names as they appear in messages. desired_name is also the attribute both errors point at, and
  // it may be an alias chosen by givenName.
  std::string_view min_name;
  std::string_view desired_name;
  std::string_view max_name;
  // An empty figure skips its comparison. A figure is empty when its value is unknown or, through
  // positiveFigure, when it is zero or negative.
  std::optional<double> min;
  std::optional<double> desired;
  std::optional<double> max;
  // False makes the message name where the limit came from and ask the user to set it, instead of
  // just quoting the configured limit.
  bool min_configured = false;
  bool max_configured = false;
};

// fmt prints the shortest round-trip form, so 4096.0 appears as 4096 and 0.5 as 0.5.
std::string rangeNumber(double value) { return fmt::format("{}", value); }

// Adds at most one error per side. For example, desired_mem 8192 with an unconfigured max_mem of
// 4096 on update reads "desired_mem 8192 exceeds max_mem: max_mem is 4096 (from the console); set
// max_mem.", while a configured max_mem gives "desired_mem 8192 exceeds max_mem 4096.".
void checkRange(const RangeFigures& figures, std::string_view origin,
                tf::Diagnostics& diagnostics) {
  // With no desired figure there is nothing to compare, so an unknown desired value, or a
  // non-positive one on create, passes silently.
  if (!figures.desired) return;
  const tf::AttributePath at = attributePath(figures.desired_name);
  const auto advice = [&](std::string_view limit, double value, bool configured) {
    if (configured) return fmt::format("{} {}", limit, rangeNumber(value));
    return fmt::format("{}: {} is {} ({}); set {}", limit, limit, rangeNumber(value), origin,
                       limit);
  };
  // The comparisons are strict, so a desired value equal to its minimum or maximum passes.
  if (figures.min && *figures.desired < *figures.min) {
    diagnostics.AddAttributeError(
        at, kInvalidAttributeValue,
        fmt::format("{} {} is below {}.", figures.desired_name, rangeNumber(*figures.desired),
                    advice(figures.min_name, *figures.min, figures.min_configured)));
  }
  if (figures.max && *figures.desired > *figures.max) {
    diagnostics.AddAttributeError(
        at, kInvalidAttributeValue,
        fmt::format("{} {} exceeds {}.", figures.desired_name, rangeNumber(*figures.desired),
                    advice(figures.max_name, *figures.max, figures.max_configured)));
  }
}

// Int64 figures are widened to double so that memory and processor counts share one comparison
// with fractional processing units. An unknown value gives nullopt.
std::optional<double> knownFigure(const tf::Int64& value) {
  if (!value.IsKnown()) return std::nullopt;
  return static_cast<double>(value.ValueInt64());
}
std::optional<double> knownFigure(const tf::Float64& value) {
  if (!value.IsKnown()) return std::nullopt;
  return value.ValueFloat64();
}
// A zero or negative figure becomes empty, so on create it skips its comparison instead of failing
// against a real limit.
std::optional<double> positiveFigure(double value) {
  if (value > 0) return value;
  return std::nullopt;
}

// An unknown configured value is not null, so it counts as configured here.
bool configured(const tf::Value& config, std::string_view name) {
  return config.HasAttribute(name) && !config.Attribute(name).IsNull();
}

// The name the configuration gives a setting: the alias when it is the one set.
std::string_view givenName(const tf::Value& config, std::string_view canonical) {
  // Returns the first configured alias of `canonical` in the alias list. For example, a config
  // setting vcpus = 4 makes the desired_procs messages say vcpus; with no alias set, the canonical
  // name is returned.
  for (const AttributeAlias& alias : lparAttributeAliases()) {
    if (alias.canonical == canonical && configured(config, alias.alias)) return alias.alias;
  }
  return canonical;
}

}  // namespace

const std::vector<AttributeAlias>& lparAttributeAliases() {
  // Built once on the first call; C++ makes that initialisation thread-safe, and the returned
  // reference lives for the program. Each pair matches an alias row of the attribute table.
  static const std::vector<AttributeAlias> kAliases = {{"mem", "desired_mem"},
                                                       {"min_vcpus", "min_procs"},
                                                       {"procs", "desired_procs"},
                                                       {"vcpus", "desired_procs"},
                                                       {"max_vcpus", "max_procs"}};
  return kAliases;
}

// Canonical names themselves are not aliases, so canonicalOf("desired_procs") gives nullopt while
// canonicalOf("vcpus") gives desired_procs.
std::optional<std::string_view> canonicalOf(std::string_view attribute) {
  for (const AttributeAlias& alias : lparAttributeAliases()) {
    if (alias.alias == attribute) return alias.canonical;
  }
  return std::nullopt;
}

std::span<const std::string_view> lparListAttributes() { return kAdapterAndSlotLists; }

// io_slots is tested first. Any other name in kAdapterAndSlotLists is keyed by virtual slot
// number, and any other attribute gets the empty view, which keepUnconfiguredValues reads as "do
// not pair".
std::string_view listIdentity(std::string_view list) {
  if (list == "io_slots") return "slot_drc_index";
  for (const std::string_view adapters : kAdapterAndSlotLists) {
    if (adapters == list) return "virtual_slot_number";
  }
  return {};
}

tf::Value keepUnconfiguredValues(const tf::Value& config, const tf::Value& plan,
                                 const tf::Value& prior) {
  // Starts from the framework's entries. Each insert_or_assign below replaces one attribute and
  // leaves the others as planned.
  tf::Value::NamedValues values = plan.Entries();
  for (const tf::Attribute& attribute : LPARResourceSchema().schema().attributes) {
    // Only attributes that are both optional and computed are reconsidered; all others keep the
    // framework's value at this step.
    if (!attribute.optional || !attribute.computed) continue;
    const LPARAttributeClass* row = findLPARAttributeClass(attribute.name);
    const tf::Value& configured_value = config.Attribute(attribute.name);
    if (row != nullptr && row->scope == ChangeScope::kProvider) {
      // A state written before the setting existed holds null, which reads as its default.
      if (configured_value.IsNull() && prior.Attribute(attribute.name).IsNull()) {
        // When the configuration omits the setting but the prior holds a value, the framework's
        // planned value stays, so a provider setting does not inherit the state's value.
        values.insert_or_assign(attribute.name, prior.Attribute(attribute.name));
      }
      continue;
    }
    if (configured_value.IsNull()) {
      // The prior value wins even when it is null.
      values.insert_or_assign(attribute.name, prior.Attribute(attribute.name));
      continue;
    }
    const std::string_view identity = listIdentity(attribute.name);
    // Pairing needs a nested list with an identity and a wholly known configured value; an unknown
    // configured list keeps the framework's plan.
    if (attribute.nested && configured_value.IsKnown() && !identity.empty()) {
      values.insert_or_assign(attribute.name, pairNestedList(attribute, identity, configured_value,
                                                             prior.Attribute(attribute.name))
                                                  .planned);
    }
  }
  // Must run after the schema loop, which has just set the unconfigured canonical to its prior
  // value. For example, vcpus = 4 with desired_procs unset replaces the prior desired_procs with
  // the planned 4.
  for (const AttributeAlias& alias : lparAttributeAliases()) {
    if (configured(config, alias.alias) && !configured(config, alias.canonical)) {
      values.insert_or_assign(std::string(alias.canonical), plan.Attribute(alias.alias));
    }
  }
  // Pending removals are retried, and a removed client adapter may leave one.
  const tf::Value& pending = prior.Attribute("pending_vios_removals");
  // A prior list that is unknown, null or empty counts as nothing to retry.
  const bool retried = pending.IsKnown() && !pending.IsNull() && !pending.Elements().empty();
  // The lists are compared after pairing, so a list that pairs back to exactly the prior elements
  // does not count as a change.
  const bool client_adapters_change =
      values.at("virtual_scsi_adapters") != prior.Attribute("virtual_scsi_adapters") ||
      values.at("virtual_fc_adapters") != prior.Attribute("virtual_fc_adapters");
  if (retried || client_adapters_change) {
    // Marked unknown with the list's own type, so that the apply may report any value.
    values.insert_or_assign("pending_vios_removals", tf::Value::Unknown(pending.type()));
  }
  // The framework makes what the console reports unknown whenever its own plan differs from
  // the state; when nothing is left to change, those values stay as they are.
  const auto& attributes = LPARResourceSchema().schema().attributes;
  // Purely computed attributes are ignored here, except pending_vios_removals. Making that list
  // unknown above therefore counts as a change and leaves the console-reported values as the
  // framework planned them.
  const bool unchanged = std::ranges::all_of(attributes, [&](const tf::Attribute& attribute) {
    if (attribute.computed && !attribute.optional && attribute.name != "pending_vios_removals")
      return true;
    return values.at(attribute.name) == prior.Attribute(attribute.name);
  });
  if (unchanged) {
    // Every purely computed attribute takes the prior value, which removes the unknowns the
    // framework planned.
    for (const tf::Attribute& attribute : attributes) {
      if (attribute.computed && !attribute.optional)
        values.insert_or_assign(attribute.name, prior.Attribute(attribute.name));
    }
  }
  return tf::Value::Object(std::move(values));
}

// Pairs each planned element with the first not-yet-paired prior element of equal identity. For
// example, prior slots [5, 6] and planned [6 with a new setting, unknown slot] give replaced [0]
// with replaced_prior [1], added [1], and removed [0]. The kept flags stop two planned elements
// with one identity from pairing with the same prior element.
ListChanges diffList(const tf::Value& planned, const tf::Value& prior, std::string_view identity) {
  ListChanges changes;
  static const std::vector<tf::Value> kNone;
  // An unknown list reads as empty, so an unknown prior list makes every planned element an
  // addition.
  const std::vector<tf::Value>& after = planned.IsKnown() ? planned.Elements() : kNone;
  const std::vector<tf::Value>& before = prior.IsKnown() ? prior.Elements() : kNone;
  std::vector<bool> kept(before.size(), false);
  for (std::size_t i = 0; i < after.size(); ++i) {
    const tf::Value& id = after[i].Attribute(identity);
    std::optional<std::size_t> match;
    // An unknown or null identity never matches, so that element is added.
    if (id.IsKnown() && !id.IsNull()) {
      for (std::size_t j = 0; j < before.size(); ++j) {
        if (!kept[j] && before[j].Attribute(identity) == id) {
          match = j;
          break;
        }
      }
    }
    if (!match) {
      changes.added.push_back(i);
      continue;
    }
    kept[*match] = true;
    // Whole elements are compared, so a change to any one field counts as a replacement.
    if (after[i] != before[*match]) {
      changes.replaced.push_back(i);
      changes.replaced_prior.push_back(*match);
    }
  }
  for (std::size_t j = 0; j < before.size(); ++j) {
    if (!kept[j]) changes.removed.push_back(j);
  }
  return changes;
}

// Gives, for example, "io_slots DRC index 21010010" or "virtual_eth_adapters slot 5". An unknown
// or null virtual slot is described as a new slot.
std::string describeListElement(std::string_view list, const tf::Value& element) {
  if (list == "io_slots") {
    const tf::Value& drc = element.Attribute("slot_drc_index");
    return fmt::format("io_slots DRC index {}",
                       drc.IsKnown() && !drc.IsNull() ? drc.AsString() : "(unknown)");
  }
  const tf::Value& slot = element.Attribute("virtual_slot_number");
  if (!slot.IsKnown() || slot.IsNull()) return fmt::format("{} (new slot)", list);
  return fmt::format("{} slot {}", list, slot.AsNumber().ToString());
}

// The match is case-insensitive, so "not activated" also means inactive. An empty state, which
// reviewUpdatePlan uses for an unknown or null one, counts as not activated, so no
// activation-dependent error is raised.
bool partitionActivated(std::string_view state) {
  return !state.empty() && !console::equalsIgnoringCase(state, "Not Activated");
}

void reviewUpdatePlan(const tf::Value& config, const tf::Value& plan, const tf::Value& prior,
                      tf::Diagnostics& diagnostics) {
  // Name, state and RMC are all read from the prior state, because those describe the partition
  // the console holds now.
  const tf::Value& name_value = prior.Attribute("name");
  const std::string name =
      name_value.IsKnown() && !name_value.IsNull() ? name_value.AsString() : std::string();
  const tf::Value& state_value = prior.Attribute("state");
  const std::string state =
      state_value.IsKnown() && !state_value.IsNull() ? state_value.AsString() : std::string();
  const tf::Value& rmc_value = prior.Attribute("rmc_state");
  // RMC counts only when it reads "active" in any case; unknown, null or any other text means no
  // RMC connection.
  const bool rmc = rmc_value.IsKnown() && !rmc_value.IsNull() &&
                   console::equalsIgnoringCase(rmc_value.AsString(), "active");
  const bool activated = partitionActivated(state);

  std::vector<std::string> refused;
  std::vector<std::string> only_inactive;
  std::vector<std::string> next_activation;
  for (const LPARAttributeClass& row : lparAttributeClasses()) {
    // Attributes the plan lacks and unchanged attributes are skipped, so only real changes are
    // classified.
    if (!plan.HasAttribute(row.attribute)) continue;
    if (!attributeChanged(plan, prior, row.attribute)) continue;
    // A value the configuration does not know yet is judged by the apply.
    if (configured(config, row.attribute) && !config.Attribute(row.attribute).IsWhollyKnown())
      continue;
    switch (row.scope) {
      case ChangeScope::kNotInPlace:
        refused.emplace_back(row.attribute);
        break;
      case ChangeScope::kPartitionWhenInactive:
        // An inactive partition takes these changes directly, so nothing is collected for it.
        if (activated) only_inactive.emplace_back(row.attribute);
        break;
      case ChangeScope::kProfileNextActivation:
        if (activated) next_activation.emplace_back(row.attribute);
        break;
      case ChangeScope::kProfileDynamic:
        // A running partition with RMC takes dynamic changes at once; only without RMC do they
        // wait for the next activation.
        if (activated && !rmc) next_activation.emplace_back(row.attribute);
        break;
      case ChangeScope::kPartition:
      case ChangeScope::kProvider:
        break;
    }
  }
  // A refusal returns at once, so a plan that also needs a shutdown or removes adapters shows only
  // the refusal.
  if (!refused.empty()) {
    addPlanError(inPlaceUpdateRefusal(refused), diagnostics);
    return;
  }
  // This error does not return, so the removal and next-activation messages can still follow it.
  if (!only_inactive.empty()) {
    diagnostics.AddError(
        fmt::format("LPAR {} must be shut down for this change", name),
        fmt::format("LPAR {} is {}: {} can be changed only while the partition is not "
                    "activated. Shut it down first, or leave these attributes as they are.",
                    name, state, fmt::join(only_inactive, ", ")));
  }

  std::vector<std::string> removals;
  for (const std::string_view list : kAdapterAndSlotLists) {
    const tf::Value& planned = plan.Attribute(list);
    const tf::Value& before = prior.Attribute(list);
    // Unchanged lists, and lists whose planned value is unknown, are left for the apply to judge.
    if (planned == before || !planned.IsKnown()) continue;
    const ListChanges changes = diffList(planned, before, listIdentity(list));
    for (const std::size_t j : changes.removed) {
      removals.push_back(describeListElement(list, before.Elements()[j]));
    }
    // A replaced element is also reported as a removal, because its prior element leaves the
    // partition.
    for (const std::size_t j : changes.replaced_prior) {
      removals.push_back(fmt::format("{} (replaced: its settings changed)",
                                     describeListElement(list, before.Elements()[j])));
    }
  }
  // Only an activated partition is checked. An unknown, null or false allow_live_removal fails the
  // plan, and the return also skips the next-activation warning.
  if (activated && !removals.empty()) {
    const tf::Value& allowed = plan.Attribute("allow_live_removal");
    if (!allowed.IsKnown() || allowed.IsNull() || !allowed.AsBool()) {
      diagnostics.AddAttributeError(
          attributePath("allow_live_removal"), "Live removal not allowed",
          fmt::format("The plan removes from LPAR {}, which is {}: {}. Set allow_live_removal = "
                      "true to allow it, or keep them in the configuration.",
                      name, state, fmt::join(removals, ", ")));
      return;
    }
    // Once live removal is allowed, the removals still show as a warning so that the plan names
    // what the running partition loses.
    diagnostics.AddWarning(fmt::format("LPAR {} loses adapters while it runs", name),
                           fmt::format("The apply removes from LPAR {}, which is {}: {}.", name,
                                       state, fmt::join(removals, ", ")));
  }
  // The message mentions the missing RMC connection only when rmc is false, for example "LPAR web1
  // is Running without an RMC connection; ...".
  if (!next_activation.empty()) {
    diagnostics.AddWarning(
        fmt::format("Changes to LPAR {} wait for its next activation", name),
        fmt::format("LPAR {} is {}{}; the apply changes these in its profile only, and the "
                    "partition takes them when it is next activated with that profile: {}.",
                    name, state, rmc ? "" : " without an RMC connection",
                    fmt::join(next_activation, ", ")));
  }
}

void checkPlannedRanges(const lparResourceModel& plan, const tf::Value& config,
                        tf::Diagnostics& diagnostics) {
  // An unknown or empty identifier means the partition does not exist yet, so the figures are
  // derived the way create derives them.
  const bool creating = !plan.ID.IsKnown() || plan.ID.ValueString().empty();
  std::vector<RangeFigures> ranges;
  if (creating) {
    const auto built = buildCreateLPARPlan(plan);
    // If no create configuration can be built, or all_resources is set, there are no explicit
    // figures to check.
    if (!built || built->Config.AllResources) return;
    const console::CreateLPARConfig& c = built->Config;
    // On create the figures come from the derived configuration, so defaults are checked too.
    // givenName makes the message use the alias the user wrote, and the min/max limits count as
    // configured when set through an alias such as min_vcpus.
    ranges.push_back({"min_mem", givenName(config, "desired_mem"), "max_mem",
                      positiveFigure(static_cast<double>(c.MinMemory)),
                      positiveFigure(static_cast<double>(c.DesiredMemory)),
                      positiveFigure(static_cast<double>(c.MaxMemory)),
                      configured(config, "min_mem"), configured(config, "max_mem")});
    ranges.push_back({"min_procs", givenName(config, "desired_procs"), "max_procs",
                      positiveFigure(c.MinProcessors), positiveFigure(c.DesiredProcessors),
                      positiveFigure(c.MaxProcessors),
                      configured(config, "min_procs") || configured(config, "min_vcpus"),
                      configured(config, "max_procs") || configured(config, "max_vcpus")});
    // Processing units are checked only when the mode is not exactly "ded".
    if (c.ProcMode != "ded") {
      ranges.push_back({"min_proc_units", "desired_proc_units", "max_proc_units",
                        positiveFigure(c.MinProcUnits), positiveFigure(c.DesiredProcUnits),
                        positiveFigure(c.MaxProcUnits), configured(config, "min_proc_units"),
                        configured(config, "max_proc_units")});
    }
  } else {
    // On update the figures are the planned model's, already merged with the state by
    // keepUnconfiguredValues; unknown values are skipped.
    ranges.push_back({"min_mem", givenName(config, "desired_mem"), "max_mem",
                      knownFigure(plan.MinMem), knownFigure(plan.DesiredMem),
                      knownFigure(plan.MaxMem), configured(config, "min_mem"),
                      configured(config, "max_mem")});
    ranges.push_back({"min_procs", givenName(config, "desired_procs"), "max_procs",
                      knownFigure(plan.MinProcs), knownFigure(plan.DesiredProcs),
                      knownFigure(plan.MaxProcs),
                      configured(config, "min_procs") || configured(config, "min_vcpus"),
                      configured(config, "max_procs") || configured(config, "max_vcpus")});
    if (plan.ProcMode.ValueString() != "ded") {
      ranges.push_back({"min_proc_units", "desired_proc_units", "max_proc_units",
                        knownFigure(plan.MinProcUnits), knownFigure(plan.DesiredProcUnits),
                        knownFigure(plan.MaxProcUnits), configured(config, "min_proc_units"),
                        configured(config, "max_proc_units")});
    }
  }
  // Names where an unconfigured limit came from, for the advice in checkRange's messages.
  const std::string_view origin = creating ? "the default" : "from the console";
  for (const RangeFigures& range : ranges) checkRange(range, origin, diagnostics);
}

}  // namespace vantrel::resource
