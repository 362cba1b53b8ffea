#ifndef VANTREL_RESOURCE_LPAR_LPAR_IMPORT_H_
#define VANTREL_RESOURCE_LPAR_LPAR_IMPORT_H_

// What an import takes from a partition's profile, so that a configuration that states the
// partition's settings as the console holds them plans no change after the import.

#include "consoleclient/readers/attribute_map.h"
#include "resource/lpar/lpar_model.h"

namespace vantrel::resource {

// Fills, from every attribute one profile printed, the settings a configuration states in
// the form it states them: memory and processors under their canonical names (desired_mem,
// desired_procs, min_procs, max_procs), processor and sharing modes, uncapped weight and
// pool, virtual slots, auto-start, boot mode, connection monitoring, performance
// collection, physical slots and the Ethernet, Fibre Channel, SCSI and serial adapters with
// their slot numbers. The two server serial adapters in slots 0 and 1 that the console
// gives every partition are left out, as configurations never state them. Attributes the
// profile does not print keep their values; empty adapter lists stay null.
void applyProfileToImportedModel(const console::AttributeMap& profile, lparResourceModel& model);

// Whether `model` has a client Fibre Channel adapter whose WWPNs the console generated but
// the model does not hold yet.
[[nodiscard]] bool needsGeneratedValues(const lparResourceModel& model);

// Fills what the console generated for the adapters of `model` from its profile: the WWPN
// pair of each client Fibre Channel adapter that has none, by slot.
void applyGeneratedAdapterValues(const console::AttributeMap& profile, lparResourceModel& model);

}  // namespace vantrel::resource

#endif  // VANTREL_RESOURCE_LPAR_LPAR_IMPORT_H_
