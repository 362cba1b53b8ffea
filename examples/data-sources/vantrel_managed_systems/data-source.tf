# Every managed system of the console.
data "vantrel_managed_systems" "all" {}

output "operating_systems" {
  value = [
    for system in coalesce(data.vantrel_managed_systems.all.systems, []) :
    system.name if system.state == "Operating"
  ]
}
