# The console the provider is connected to.
data "vantrel" "console" {}

output "hmc_version" {
  value = data.vantrel.console.version_string
}

output "hmc_managed_system_count" {
  value = data.vantrel.console.managed_system_count
}
