# Every partition of one managed system.
data "vantrel_lpars" "all" {
  system_name = "Server-9009-22A-SN78C3200"
}

output "running_lpars" {
  value = [
    for lpar in coalesce(data.vantrel_lpars.all.lpars, []) :
    lpar.name if lpar.state == "Running"
  ]
}
