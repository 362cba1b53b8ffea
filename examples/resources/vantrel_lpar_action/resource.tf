# Start a partition with a named profile and wait until it runs. The action is performed
# once, when the resource is created; refreshes only record the partition's state, and
# destroying the resource leaves the partition as it is.
resource "vantrel_lpar_action" "start_app" {
  system_name    = "Server-9009-22A-SN78C3200"
  name           = "app-01"
  action         = "start"
  profile_name   = "default"
  wait_for_state = "Running"
  timeout        = 600
}

# Boot a running partition into the SMS menus: force powers it off first and waits (up to two
# minutes) until it is down.
resource "vantrel_lpar_action" "sms" {
  system_name    = "Server-9009-22A-SN78C3200"
  name           = "linux-web-01"
  action         = "sms"
  force          = true
  wait_for_state = "Open Firmware"
}

# Install over the network from a NIM or BOOTP server, booting from the adapter with this MAC
# address; all four addresses are required.
resource "vantrel_lpar_action" "install" {
  system_name         = "Server-9009-22A-SN78C3200"
  name                = "aix-new-01"
  action              = "netboot"
  netboot_server_ip   = "10.0.0.1"
  netboot_gateway_ip  = "10.0.0.254"
  netboot_client_ip   = "10.0.0.50"
  netboot_subnet_mask = "255.255.255.0"
  netboot_mac_address = "0A1B2C3D4E5F"
}

# Power a partition off at once, without asking its operating system.
resource "vantrel_lpar_action" "stop_test" {
  system_name    = "Server-9009-22A-SN78C3200"
  name           = "aix test 02"
  action         = "hard_shutdown"
  wait_for_state = "Not Activated"
}
