# The release files of the provider in the layout of the Terraform Registry, written to
# release/ in the build directory by the target `release` (part of the default build):
#
#   terraform-provider-vantrel_VERSION_OS_ARCH.zip   the stripped binary, named
#                                                    terraform-provider-vantrel_vVERSION
#   terraform-provider-vantrel_VERSION_SHA256SUMS    sha256sum lines of the zip and manifest
#   terraform-provider-vantrel_VERSION_manifest.json the plugin protocol the binary speaks
#
# A zip copied to MIRROR/HOSTNAME/NAMESPACE/vantrel/ of a filesystem mirror is what
# `terraform init` installs. The version is the project's (project() in the top-level
# CMakeLists.txt). The binary is the statically linked terraform-provider-vantrel-static
# (cmake/dependencies.cmake); a sanitizer build, which cannot link statically, packs the
# development binary instead.

# Terraform's names for the build platform: GOOS_GOARCH.
string(TOLOWER "${CMAKE_SYSTEM_NAME}" vantrel_release_os)
string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" vantrel_release_arch)
if(vantrel_release_arch MATCHES "^(x86_64|amd64)$")
  set(vantrel_release_arch amd64)
elseif(vantrel_release_arch MATCHES "^(aarch64|arm64)$")
  set(vantrel_release_arch arm64)
elseif(vantrel_release_arch MATCHES "^(ppc64le|powerpc64le)$")
  set(vantrel_release_arch ppc64le)
endif()
set(VANTREL_RELEASE_PLATFORM "${vantrel_release_os}_${vantrel_release_arch}")

if(NOT CMAKE_STRIP)
  message(FATAL_ERROR "the release files need a strip program (CMAKE_STRIP is not set)")
endif()

if(TARGET terraform-provider-vantrel-static)
  set(vantrel_release_binary terraform-provider-vantrel-static)
  set(vantrel_release_linkage static)
else()
  set(vantrel_release_binary terraform-provider-vantrel)
  set(vantrel_release_linkage shared)
endif()

set(vantrel_release_dir "${PROJECT_BINARY_DIR}/release")
set(vantrel_release_prefix "terraform-provider-vantrel_${PROJECT_VERSION}")
set(vantrel_release_outputs
  "${vantrel_release_dir}/${vantrel_release_prefix}_${VANTREL_RELEASE_PLATFORM}.zip"
  "${vantrel_release_dir}/${vantrel_release_prefix}_SHA256SUMS"
  "${vantrel_release_dir}/${vantrel_release_prefix}_manifest.json")

add_custom_command(
  OUTPUT ${vantrel_release_outputs}
  COMMAND "${CMAKE_COMMAND}"
    "-DBINARY=$<TARGET_FILE:${vantrel_release_binary}>"
    "-DSTRIP=${CMAKE_STRIP}"
    "-DVERSION=${PROJECT_VERSION}"
    "-DPLATFORM=${VANTREL_RELEASE_PLATFORM}"
    "-DSTAGE_DIR=${PROJECT_BINARY_DIR}/release-stage"
    "-DRELEASE_DIR=${vantrel_release_dir}"
    -P "${CMAKE_CURRENT_LIST_DIR}/make_release.cmake"
  DEPENDS ${vantrel_release_binary} "${CMAKE_CURRENT_LIST_DIR}/make_release.cmake"
  COMMENT "Packing the release files of terraform-provider-vantrel ${PROJECT_VERSION}"
  VERBATIM)

add_custom_target(release ALL DEPENDS ${vantrel_release_outputs})
# Where the files are, for the tests that install them (read with $<TARGET_PROPERTY>).
set_target_properties(release PROPERTIES
  VANTREL_RELEASE_DIR "${vantrel_release_dir}"
  VANTREL_RELEASE_VERSION "${PROJECT_VERSION}"
  VANTREL_RELEASE_PLATFORM "${VANTREL_RELEASE_PLATFORM}"
  # static: all but glibc, libgcc_s and GSSAPI linked in, no glibc symbol newer than GLIBC.
  VANTREL_RELEASE_LINKAGE "${vantrel_release_linkage}"
  VANTREL_RELEASE_GLIBC "${VANTREL_STATIC_GLIBC}")
