# The third-party libraries that our code links, and how each executable gets them.
#
# Our libraries name the packages through targets of ours: vantrel_dep_grpc (gRPC and
# protobuf), vantrel_dep_ssh (libssh), vantrel_dep_openssl (libssl and libcrypto) and
# vantrel_fmt. The first three pick, for the executable being linked, either the packages'
# shared libraries (the development build: a link takes a second or two, and tests and
# benchmarks load what they need) or the static archives of all of them, for executables passed
# to vantrel_link_statically: the release binary, vantrel-console and vantrel-hmcsim, which
# users copy to other machines, and which must start on any current Linux, and start fast.
#
# A statically linked executable keeps only these shared libraries:
#   - glibc (libc.so.6, libm.so.6, the dynamic loader): its name service and resolver must be
#     the host's. Built on Debian 12 (glibc 2.36), the executables refer to no glibc symbol
#     version newer than VANTREL_STATIC_GLIBC (2.34, RHEL 9's; Ubuntu 22.04 has 2.35): every
#     program linked against glibc 2.34 or later refers to __libc_start_main@GLIBC_2.34, and
#     src/link_support/glibc_compat.cc defines the one newer function libstdc++.a calls.
#   - libgcc_s.so.1: libgcc_eh.a's unwinder calls _dl_find_object (glibc 2.35), and the shared
#     libgcc is part of every glibc system's base.
#   - libgssapi_krb5.so.2 and the Kerberos libraries it loads: Debian's libssh.a refers to
#     GSSAPI, which Debian ships only as shared libraries. Nothing of ours uses it.
# libstdc++ is linked statically (-static-libstdc++).

option(VANTREL_STATIC_EXECUTABLES
  "Link the release binary, vantrel-console and vantrel-hmcsim statically (all but glibc)" ON)
if(VANTREL_SANITIZE OR VANTREL_SANITIZE_THREAD)
  # The sanitizers' runtimes are shared libraries that take over parts of libc and libstdc++.
  set(VANTREL_STATIC_EXECUTABLES OFF)
endif()
# The newest glibc symbol version a static executable may refer to (the release test checks).
set(VANTREL_STATIC_GLIBC "2.34")

if(VANTREL_STATIC_EXECUTABLES)
  # So that --gc-sections leaves out the functions and data of our own code that the static
  # executables do not use.
  add_compile_options(-ffunction-sections -fdata-sections)
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(fmt REQUIRED)
pkg_check_modules(LIBSSH REQUIRED IMPORTED_TARGET libssh>=0.10)
pkg_check_modules(GRPCPP REQUIRED IMPORTED_TARGET grpc++)
pkg_check_modules(PROTOBUF REQUIRED IMPORTED_TARGET protobuf)

# fmt's compiled part, built here for every build (src/link_support/fmt_library.cc): Debian
# ships no libfmt.a, and fmt's header-only mode costs each compiler run that formats about two
# seconds more (a quarter of this project's files).
add_library(vantrel_fmt STATIC ${PROJECT_SOURCE_DIR}/src/link_support/fmt_library.cc)
target_include_directories(vantrel_fmt SYSTEM PUBLIC
  $<TARGET_PROPERTY:fmt::fmt,INTERFACE_INCLUDE_DIRECTORIES>)
set_target_properties(vantrel_fmt PROPERTIES UNITY_BUILD OFF)

add_library(vantrel_dep_grpc INTERFACE)
add_library(vantrel_dep_ssh INTERFACE)
add_library(vantrel_dep_openssl INTERFACE)
if(NOT VANTREL_STATIC_EXECUTABLES)
  target_link_libraries(vantrel_dep_grpc INTERFACE PkgConfig::GRPCPP PkgConfig::PROTOBUF)
  target_link_libraries(vantrel_dep_ssh INTERFACE PkgConfig::LIBSSH)
  target_link_libraries(vantrel_dep_openssl INTERFACE OpenSSL::SSL OpenSSL::Crypto)
  # Links `target` as every other executable.
  function(vantrel_link_statically target)
  endfunction()
  return()
endif()

# The static archives of every package above, in one group that the linker rescans until
# nothing is missing (so that the order of abseil's forty archives is of no concern).
pkg_check_modules(OPENSSL_PC REQUIRED openssl>=3)
set(vantrel_static_names ${GRPCPP_STATIC_LIBRARIES} ${PROTOBUF_STATIC_LIBRARIES}
                         ${LIBSSH_STATIC_LIBRARIES} ${OPENSSL_PC_STATIC_LIBRARIES})
list(REMOVE_DUPLICATES vantrel_static_names)
set(vantrel_static_archives "")
set(vantrel_static_glibc_libraries "")
foreach(name IN LISTS vantrel_static_names)
  # glibc's own libraries stay shared (empty since glibc 2.34; --as-needed drops them).
  if(name MATCHES "^(c|m|dl|rt|pthread|resolv)$")
    list(APPEND vantrel_static_glibc_libraries ${name})
    continue()
  endif()
  string(MAKE_C_IDENTIFIER "VANTREL_ARCHIVE_${name}" variable)
  find_library(${variable} NAMES lib${name}.a)
  if(NOT ${variable})
    # GCC's own archives (libatomic.a) are in the compiler's directory.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${name}.a
                    OUTPUT_VARIABLE compiler_archive OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${compiler_archive}" OR NOT EXISTS "${compiler_archive}")
      message(FATAL_ERROR "no static archive lib${name}.a for the static executables (run "
                          "scripts/install-deps.sh, or configure with "
                          "-DVANTREL_STATIC_EXECUTABLES=OFF)")
    endif()
    set(${variable} "${compiler_archive}" CACHE FILEPATH "The static archive lib${name}.a" FORCE)
  endif()
  list(APPEND vantrel_static_archives "${${variable}}")
endforeach()
# libssh.a's GSSAPI code, which libssh's pkg-config file does not name. Without libkrb5-dev
# there is no libgssapi_krb5.so to link, so the runtime library is named as it is.
find_library(VANTREL_GSSAPI_LIBRARY NAMES gssapi_krb5 libgssapi_krb5.so.2 REQUIRED)

add_library(vantrel_static_dependencies INTERFACE)
string(REPLACE ";" "," vantrel_static_archive_list "${vantrel_static_archives}")
target_link_libraries(vantrel_static_dependencies INTERFACE
  "$<LINK_GROUP:RESCAN,${vantrel_static_archive_list}>" "${VANTREL_GSSAPI_LIBRARY}"
  ${vantrel_static_glibc_libraries} Threads::Threads)
# What the packages' own targets tell the compiler (gRPC's -DNOMINMAX).
target_include_directories(vantrel_static_dependencies SYSTEM INTERFACE
  ${GRPCPP_INCLUDE_DIRS} ${PROTOBUF_INCLUDE_DIRS} ${LIBSSH_INCLUDE_DIRS} ${OPENSSL_INCLUDE_DIR})
target_compile_options(vantrel_static_dependencies INTERFACE
  ${GRPCPP_CFLAGS_OTHER} ${PROTOBUF_CFLAGS_OTHER} ${LIBSSH_CFLAGS_OTHER})

# True while the executable being linked is one passed to vantrel_link_statically.
set(vantrel_linking_statically "$<BOOL:$<TARGET_PROPERTY:VANTREL_STATIC_LINK>>")
set(vantrel_linking_shared "$<NOT:${vantrel_linking_statically}>")
target_link_libraries(vantrel_dep_grpc INTERFACE
  "$<${vantrel_linking_shared}:PkgConfig::GRPCPP>"
  "$<${vantrel_linking_shared}:PkgConfig::PROTOBUF>"
  "$<${vantrel_linking_statically}:vantrel_static_dependencies>")
target_link_libraries(vantrel_dep_ssh INTERFACE
  "$<${vantrel_linking_shared}:PkgConfig::LIBSSH>"
  "$<${vantrel_linking_statically}:vantrel_static_dependencies>")
target_link_libraries(vantrel_dep_openssl INTERFACE
  "$<${vantrel_linking_shared}:OpenSSL::SSL>"
  "$<${vantrel_linking_shared}:OpenSSL::Crypto>"
  "$<${vantrel_linking_statically}:vantrel_static_dependencies>")

# The glibc functions newer than VANTREL_STATIC_GLIBC that the static archives call.
add_library(vantrel_glibc_compat OBJECT ${PROJECT_SOURCE_DIR}/src/link_support/glibc_compat.cc)
target_compile_options(vantrel_glibc_compat PRIVATE ${VANTREL_WARNINGS})

# Links `target` with the static archives of the packages and libstdc++ (see the top), and
# without the sections of our code it does not use.
function(vantrel_link_statically target)
  set_target_properties(${target} PROPERTIES VANTREL_STATIC_LINK ON)
  # Linked as objects, ahead of every archive, so that libstdc++.a's calls bind to them.
  target_link_libraries(${target} PRIVATE vantrel_glibc_compat)
  target_link_options(${target} PRIVATE -static-libstdc++ -Wl,--gc-sections -Wl,--as-needed)
endfunction()
