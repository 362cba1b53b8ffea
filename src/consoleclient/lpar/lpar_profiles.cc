/*
 * Reads partition profiles by running `lssyscfg -r prof` commands through Client::Run and turning
 * the printed text into LPARProfile records. A listing asks for a fixed field list with -F and
 * reads the comma-separated records by position through listedFields. A single-profile read asks
 * for no field list, takes every printed attribute, and lparProfileFromAttributes adds the type,
 * all_resources and the three virtual adapter lists. An adapter read asks for one attribute and
 * parses each spec. Every command read builds its filter first, so a name the filter refuses
 * returns an error before anything is sent; both kinds of error carry a prefix specific to the
 * read.
 */
#include "consoleclient/lpar/lpar_profiles.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <string>
#include <utility>

#include "consoleclient/readers/adapter_list.h"
#include "consoleclient/lpar/lpar_filter.h"
#include "consoleclient/readers/parser.h"
#include "consoleclient/readers/quote.h"

namespace vantrel::console {
namespace {

// The field list of the profile listing, which parseLPARProfilesFromOutput reads by.
const std::vector<std::string>& lparProfilesListFields() {
  // The order matters. ListLPARProfiles passes this list, joined by commas, to -F, and
  // parseCSVOutput pairs the nth printed value with the nth name. A field added here must also be
  // read in listedFields.
  static const std::vector<std::string> fields = {
      "name", "lpar_name",
      "min_mem", "desired_mem", "max_mem",
      "min_procs", "desired_procs", "max_procs",
      "min_proc_units", "desired_proc_units", "max_proc_units",
      "sharing_mode", "uncap_weight", "boot_mode", "conn_monitoring", "auto_start",
      "max_virtual_slots", "lpar_env"};
  return fields;
}

// The fields a listing and a full read share.
LPARProfile listedFields(const AttributeMap& attributes) {
  // Reads only fields the listing asks for, so the listing and the full read fill them the same
  // way. Both parseLPARProfilesFromOutput and lparProfileFromAttributes start from this.
  LPARProfile profile;
  profile.Name = attributes.Get("name");
  profile.LPARName = attributes.Get("lpar_name");
  profile.MinMem = parseInt64(attributes.Get("min_mem"));
  profile.DesiredMem = parseInt64(attributes.Get("desired_mem"));
  profile.MaxMem = parseInt64(attributes.Get("max_mem"));
  profile.MinProcs = parseFloat(attributes.Get("min_procs"));
  profile.DesiredProcs = parseFloat(attributes.Get("desired_procs"));
  profile.MaxProcs = parseFloat(attributes.Get("max_procs"));
  profile.MinProcUnits = parseFloat(attributes.Get("min_proc_units"));
  profile.DesiredProcUnits = parseFloat(attributes.Get("desired_proc_units"));
  profile.MaxProcUnits = parseFloat(attributes.Get("max_proc_units"));
  profile.SharingMode = attributes.Get("sharing_mode");
  profile.UncappedWeight = parseInt(attributes.Get("uncap_weight"));
  profile.BootMode = attributes.Get("boot_mode");
  profile.ConnMonitorEnabled = parseBool(attributes.Get("conn_monitoring"));
  profile.AutoStart = parseBool(attributes.Get("auto_start"));
  profile.MaxVirtualSlots = parseInt(attributes.Get("max_virtual_slots"));
  profile.LPAREnv = attributes.Get("lpar_env");
  return profile;
}

// Each specification of `specs` read with `parse`.
template <typename Adapter>
std::vector<Adapter> parseEach(const std::vector<std::string>& specs,
                               Adapter (*parse)(std::string_view)) {
  std::vector<Adapter> adapters;
  // Each spec yields exactly one adapter, in the same order, so the result size equals
  // specs.size().
  adapters.reserve(specs.size());
  for (const std::string& spec : specs) adapters.push_back(parse(spec));
  return adapters;
}

// The adapters of one kind, read with `-F <attribute>` and `parse`; errors wrapped in
// "failed to get virtual <kind> adapters for profile <profile>".
template <typename Adapter>
Result<std::vector<Adapter>> getProfileAdapters(const Client& client, std::string_view system_name,
                                                std::string_view lpar_name,
                                                std::string_view profile_name,
                                                std::string_view attribute, std::string_view kind,
                                                Adapter (*parse)(std::string_view)) {
  // The prefix is built before the filter, so a refused name and a failed command both come back
  // as "<prefix>: <cause>".
  const std::string prefix =
      fmt::format("failed to get virtual {} adapters for profile {}", kind, profile_name);
  const Result<std::string> filter = profileFilter(lpar_name, profile_name);
  if (!filter) return std::unexpected(Error::Wrap(prefix, filter.error()));
  // With -F naming a single attribute, the console prints only that value, and
  // adapterSpecsFromFieldOutput splits it into one spec per adapter.
  const Result<std::string> output = client.Run(fmt::format(
      "lssyscfg -r prof -m {} {} -F {}", quoteArg(system_name), *filter, attribute));
  if (!output) return std::unexpected(Error::Wrap(prefix, output.error()));
  // This path has no "not found" check: whatever specs the output splits into are parsed, and an
  // output that splits into none yields an empty vector.
  return parseEach(adapterSpecsFromFieldOutput(*output), parse);
}

// Every attribute of the one profile `output` prints; "profile <profile> not found for LPAR
// <lpar> on <system>" when it prints none.
Result<AttributeMap> profileAttributesFromOutput(std::string_view output,
                                                 std::string_view system_name,
                                                 std::string_view lpar_name,
                                                 std::string_view profile_name) {
  // Both empty output and the console's "No results were found." line give an empty map, as the
  // tests show.
  AttributeMap attributes = parseAttributes(output);
  // Only this case uses the "not found" wording. Callers may read it as absence, and filter
  // refusals never use it.
  if (attributes.empty()) {
    return std::unexpected(Error::New(fmt::format("profile {} not found for LPAR {} on {}",
                                                  profile_name, lpar_name, system_name)));
  }
  return attributes;
}

}  // namespace

std::vector<LPARProfile> parseLPARProfilesFromOutput(std::string_view output) {
  std::vector<LPARProfile> profiles;
  // Each record is one printed line. The trailing no-results line yields no record, and a quoted
  // name such as "p, small" stays one value.
  for (const AttributeMap& record : parseCSVOutput(output, lparProfilesListFields())) {
    profiles.push_back(listedFields(record));
  }
  return profiles;
}

Result<LPARProfile> parseLPARProfileFromOutput(std::string_view output,
                                               std::string_view system_name,
                                               std::string_view lpar_name,
                                               std::string_view profile_name) {
  const Result<AttributeMap> attributes =
      profileAttributesFromOutput(output, system_name, lpar_name, profile_name);
  // The error is passed on unchanged, so the not-found message carries no further prefix.
  if (!attributes) return std::unexpected(attributes.error());
  return lparProfileFromAttributes(*attributes);
}

LPARProfile lparProfileFromAttributes(const AttributeMap& attributes) {
  // Starts from the listing's fields, then adds those only a full read prints. IOSlots stays empty
  // because no read fills it.
  LPARProfile profile = listedFields(attributes);
  profile.ProfileType = attributes.Get("profile_type");
  profile.AllResources = attributes.Get("all_resources");
  // splitAdapterList keeps each adapter spec whole even when the spec itself holds commas. For
  // example, "2/1/1/3,4,5/0/1" stays one Ethernet adapter with the extra VLANs 3, 4 and 5. An
  // absent attribute, an empty one, or "none" gives no adapters.
  profile.VirtualEthAdapters = parseEach(splitAdapterList(attributes.Get("virtual_eth_adapters")),
                                         &parseVirtualEthAdapterString);
  profile.VirtualSCSIAdapters = parseEach(
      splitAdapterList(attributes.Get("virtual_scsi_adapters")), &parseVirtualSCSIAdapterString);
  profile.VirtualFCAdapters = parseEach(splitAdapterList(attributes.Get("virtual_fc_adapters")),
                                        &parseVirtualFCAdapterString);
  return profile;
}

Result<std::vector<LPARProfile>> ListLPARProfiles(const Client& client,
                                                  std::string_view system_name,
                                                  std::string_view lpar_name) {
  const std::string prefix =
      fmt::format("failed to list profiles for LPAR {} on {}", lpar_name, system_name);
  // A partition name holding a comma or a double quote stops here, wrapped as "failed to list
  // profiles ...: <reason>", before Run is called.
  const Result<std::string> filter = lparFilter(lpar_name);
  if (!filter) return std::unexpected(Error::Wrap(prefix, filter.error()));
  // The field list becomes "-F name,lpar_name,min_mem,...", in the same order
  // parseLPARProfilesFromOutput reads back.
  const Result<std::string> output =
      client.Run(fmt::format("lssyscfg -r prof -m {} {} -F {}", quoteArg(system_name), *filter,
                             fmt::join(lparProfilesListFields(), ",")));
  if (!output) return std::unexpected(Error::Wrap(prefix, output.error()));
  return parseLPARProfilesFromOutput(*output);
}

Result<AttributeMap> GetLPARProfileAttributes(const Client& client,
                                              std::string_view system_name,
                                              std::string_view lpar_name,
                                              std::string_view profile_name) {
  const std::string prefix = fmt::format("failed to get profile {} for LPAR {} on {}",
                                         profile_name, lpar_name, system_name);
  const Result<std::string> filter = profileFilter(lpar_name, profile_name);
  if (!filter) return std::unexpected(Error::Wrap(prefix, filter.error()));
  // Without -F the console prints every attribute as name=value pairs, which
  // profileAttributesFromOutput reads.
  const Result<std::string> output =
      client.Run(fmt::format("lssyscfg -r prof -m {} {}", quoteArg(system_name), *filter));
  if (!output) return std::unexpected(Error::Wrap(prefix, output.error()));
  // An empty result is returned as the bare "profile ... not found ..." error, not wrapped in the
  // prefix, matching the header's two error forms.
  return profileAttributesFromOutput(*output, system_name, lpar_name, profile_name);
}

Result<LPARProfile> GetLPARProfile(const Client& client, std::string_view system_name,
                                   std::string_view lpar_name, std::string_view profile_name) {
  const Result<AttributeMap> attributes =
      GetLPARProfileAttributes(client, system_name, lpar_name, profile_name);
  // Returned unchanged, so the caller sees either the prefixed command error or the bare not-found
  // error.
  if (!attributes) return std::unexpected(attributes.error());
  return lparProfileFromAttributes(*attributes);
}

Result<std::vector<VirtualEthAdapter>> GetProfileVirtualEthAdapters(
    const Client& client, std::string_view system_name, std::string_view lpar_name,
    std::string_view profile_name) {
  // The kind word appears in the error text, for example "failed to get virtual Ethernet adapters
  // for profile p1".
  return getProfileAdapters(client, system_name, lpar_name, profile_name,
                            "virtual_eth_adapters", "Ethernet", &parseVirtualEthAdapterString);
}

Result<std::vector<VirtualSCSIAdapter>> GetProfileVirtualSCSIAdapters(
    const Client& client, std::string_view system_name, std::string_view lpar_name,
    std::string_view profile_name) {
  return getProfileAdapters(client, system_name, lpar_name, profile_name,
                            "virtual_scsi_adapters", "SCSI", &parseVirtualSCSIAdapterString);
}

Result<std::vector<VirtualFCAdapter>> GetProfileVirtualFCAdapters(
    const Client& client, std::string_view system_name, std::string_view lpar_name,
    std::string_view profile_name) {
  return getProfileAdapters(client, system_name, lpar_name, profile_name, "virtual_fc_adapters",
                            "FC", &parseVirtualFCAdapterString);
}

}  // namespace vantrel::console
