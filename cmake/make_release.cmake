# Writes the release files of one provider build (run by the target `release` with
# cmake -P; see release.cmake). Arguments (-D): BINARY, STRIP, VERSION, PLATFORM, STAGE_DIR,
# RELEASE_DIR.
#
# The zip holds one entry, the stripped binary at its root, with a fixed modification time
# and mode. Terraform hashes what it unpacks (the h1: hash of the lock file), so the entry's
# name, content and mode are what matter to it: an entry under "./" would hash differently
# and one without the executable bit could not be started. The zip's own bytes are not
# identical from one packing to the next (cmake -E tar also stores the file's access and
# change times), so its SHA-256 changes while the h1: hash of the same binary does not.

foreach(argument BINARY STRIP VERSION PLATFORM STAGE_DIR RELEASE_DIR)
  if(NOT DEFINED ${argument} OR "${${argument}}" STREQUAL "")
    message(FATAL_ERROR "make_release.cmake needs -D${argument}=...")
  endif()
endforeach()

set(prefix "terraform-provider-vantrel_${VERSION}")
set(executable "terraform-provider-vantrel_v${VERSION}")
set(zip_name "${prefix}_${PLATFORM}.zip")
set(sums_name "${prefix}_SHA256SUMS")
set(manifest_name "${prefix}_manifest.json")

# Files of an earlier version or platform would be mistaken for this release's.
file(REMOVE_RECURSE "${STAGE_DIR}" "${RELEASE_DIR}")
file(MAKE_DIRECTORY "${STAGE_DIR}" "${RELEASE_DIR}")

file(COPY_FILE "${BINARY}" "${STAGE_DIR}/${executable}")
execute_process(
  COMMAND "${STRIP}" "${STAGE_DIR}/${executable}"
  RESULT_VARIABLE strip_status)
if(NOT strip_status EQUAL 0)
  message(FATAL_ERROR "${STRIP} failed on ${STAGE_DIR}/${executable}: ${strip_status}")
endif()
file(CHMOD "${STAGE_DIR}/${executable}"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                   WORLD_READ WORLD_EXECUTE)

# A zip entry's time cannot be earlier than 1980 in the packer's local time zone.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E tar cf "${RELEASE_DIR}/${zip_name}" --format=zip
          "--mtime=1980-01-02 00:00:00 UTC" -- "${executable}"
  WORKING_DIRECTORY "${STAGE_DIR}"
  RESULT_VARIABLE zip_status)
if(NOT zip_status EQUAL 0)
  message(FATAL_ERROR "packing ${zip_name} failed: ${zip_status}")
endif()

file(WRITE "${RELEASE_DIR}/${manifest_name}"
  "{\n  \"version\": 1,\n  \"metadata\": {\n    \"protocol_versions\": [\"6.0\"]\n  }\n}\n")

# The format of sha256sum, sorted by name as HashiCorp's releases list them.
set(summed "${zip_name}" "${manifest_name}")
list(SORT summed)
set(sums "")
foreach(name IN LISTS summed)
  file(SHA256 "${RELEASE_DIR}/${name}" sum)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE "${RELEASE_DIR}/${sums_name}" "${sums}")
