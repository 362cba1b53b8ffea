# The same with an import block (Terraform 1.5 and later). State the partition's settings as
# the console holds them (memory, processors, modes and adapters with their slot numbers) and
# the plan after the import shows no change.
import {
  to = vantrel_lpar.existing
  id = "Server-9009-22A-SN78C3200/aix-prod-01"
}

resource "vantrel_lpar" "existing" {
  system_name = "Server-9009-22A-SN78C3200"
  name        = "aix-prod-01"
  desired_mem = 16384
  # ... the remaining settings as the console holds them
}
