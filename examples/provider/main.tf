# The provider block. Every setting can also come from an HMC_ environment variable
# (HMC_HOST, HMC_PORT, HMC_USERNAME, HMC_PASSWORD, HMC_PRIVATE_KEY, HMC_PASSPHRASE,
# HMC_INSECURE, HMC_KNOWN_HOSTS_FILE, HMC_TIMEOUT, HMC_COMMAND_TIMEOUT); the demo passes them
# that way so that no password is written into a file.
terraform {
  required_providers {
    vantrel = {
      source = "registry.terraform.io/vantrel/vantrel"
    }
  }
}

provider "vantrel" {
  username = "hscroot"
  timeout  = 30
}
