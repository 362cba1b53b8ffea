// Update and delete of `vantrel_lpar`. Changing a partition in place and removing it (power
// off, wait, VIOS clean-up) are not built yet; both say so plainly and change nothing, so a
// plan that needs them fails before touching the console.

#include "resource/lpar/lpar_resource.h"

namespace vantrel::resource {

void lparResource::Update(const tf::UpdateRequest& /*request*/, tf::UpdateResponse& response) {
  response.diagnostics.AddError(
      "LPAR update not supported",
      "This version of the provider cannot change an existing LPAR in place. Nothing was "
      "changed on the HMC. Revert the configuration to the values in the state.");
}

void lparResource::Delete(const tf::DeleteRequest& /*request*/, tf::DeleteResponse& response) {
  response.diagnostics.AddError(
      "LPAR delete not supported",
      "This version of the provider cannot delete an LPAR. Nothing was changed on the HMC. "
      "Remove the partition on the HMC (rmsyscfg -r lpar) and then forget it with "
      "terraform state rm ADDRESS.");
}

}  // namespace vantrel::resource
