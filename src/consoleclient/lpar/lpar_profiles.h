#ifndef VANTREL_CONSOLECLIENT_LPAR_LPAR_PROFILES_H_
#define VANTREL_CONSOLECLIENT_LPAR_LPAR_PROFILES_H_

// Reads of partition profiles: the profiles of a partition, one profile with its virtual
// adapters, and one kind of virtual adapter of a profile. Each runs one `lssyscfg -r prof`
// command through the client. The system name is quoted for the console's shell; partition
// and profile names go into a --filter, and one holding a comma or a double quote is
// refused before any command is sent (see lpar_filter.h). Errors wrap the command's error.

#include <string_view>
#include <vector>

#include "common/error.h"
#include "consoleclient/readers/attribute_map.h"
#include "consoleclient/session/client.h"
#include "consoleclient/lpar/lpar_profile.h"
#include "consoleclient/readers/types.h"

namespace vantrel::console {

// The profiles of a partition, in the console's order, without adapters, type and
// all_resources. Errors: "failed to list profiles for LPAR <lpar> on <system>: <cause>".
[[nodiscard]] Result<std::vector<LPARProfile>> ListLPARProfiles(const Client& client,
                                                                std::string_view system_name,
                                                                std::string_view lpar_name);

// One profile with its virtual adapters. Errors: "failed to get profile <profile> for LPAR
// <lpar> on <system>: <cause>", or "profile <profile> not found for LPAR <lpar> on
// <system>" when the console prints no attribute.
[[nodiscard]] Result<LPARProfile> GetLPARProfile(const Client& client,
                                                 std::string_view system_name,
                                                 std::string_view lpar_name,
                                                 std::string_view profile_name);

// Every attribute one profile prints, for callers that need more than LPARProfile keeps.
// Errors as GetLPARProfile's.
[[nodiscard]] Result<AttributeMap> GetLPARProfileAttributes(const Client& client,
                                                            std::string_view system_name,
                                                            std::string_view lpar_name,
                                                            std::string_view profile_name);

// The virtual Ethernet adapters of a profile; empty when it has none. Errors: "failed to
// get virtual Ethernet adapters for profile <profile>: <cause>".
[[nodiscard]] Result<std::vector<VirtualEthAdapter>> GetProfileVirtualEthAdapters(
    const Client& client, std::string_view system_name, std::string_view lpar_name,
    std::string_view profile_name);

// The virtual SCSI adapters of a profile; empty when it has none. Errors: "failed to get
// virtual SCSI adapters for profile <profile>: <cause>".
[[nodiscard]] Result<std::vector<VirtualSCSIAdapter>> GetProfileVirtualSCSIAdapters(
    const Client& client, std::string_view system_name, std::string_view lpar_name,
    std::string_view profile_name);

// The virtual Fibre Channel adapters of a profile; empty when it has none. Errors: "failed
// to get virtual FC adapters for profile <profile>: <cause>".
[[nodiscard]] Result<std::vector<VirtualFCAdapter>> GetProfileVirtualFCAdapters(
    const Client& client, std::string_view system_name, std::string_view lpar_name,
    std::string_view profile_name);

// The profiles of a listing's output (the field list of ListLPARProfiles), one per line.
[[nodiscard]] std::vector<LPARProfile> parseLPARProfilesFromOutput(std::string_view output);

// The profile a read of one profile printed (all attributes, no field list). Errors:
// "profile <profile> not found for LPAR <lpar> on <system>" when the output holds no
// attribute.
[[nodiscard]] Result<LPARProfile> parseLPARProfileFromOutput(std::string_view output,
                                                             std::string_view system_name,
                                                             std::string_view lpar_name,
                                                             std::string_view profile_name);

// A profile with its adapters from all its printed attributes, as GetLPARProfile fills it.
[[nodiscard]] LPARProfile lparProfileFromAttributes(const AttributeMap& attributes);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_LPAR_LPAR_PROFILES_H_
