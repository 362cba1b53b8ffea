# Raise the partition's desired memory from 4096 to 6144 MB in main.tf (the same as editing
# the line by hand); within max_mem, so Terraform changes it in place.
sed -i -E 's/^( *desired_mem *=) 4096$/\1 6144/' main.tf
