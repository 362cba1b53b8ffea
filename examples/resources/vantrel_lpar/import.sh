# A partition is imported by its managed system and its name, separated by "/".
terraform import vantrel_lpar.app "Server-9009-22A-SN78C3200/app-01"
