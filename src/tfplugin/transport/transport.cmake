# The plugin transport: go-plugin handshake, automatic mutual TLS, side services and
# debug/reattach mode around a tfplugin6.Provider service. Included from this directory's
# CMakeLists.txt. It needs the package targets of cmake/dependencies.cmake, the generated
# protocol code of proto/ and, for its tests, the test client of tests/tfclient/; it adds those
# two directories itself unless the top level already did (before including this file).
get_filename_component(vantrel_root ${CMAKE_CURRENT_LIST_DIR}/../../.. ABSOLUTE)
if(NOT TARGET vantrel_tfproto)
  add_subdirectory(${vantrel_root}/proto ${PROJECT_BINARY_DIR}/proto)
endif()
if(VANTREL_BUILD_TESTS AND NOT TARGET vantrel_tfclient)
  add_subdirectory(${vantrel_root}/tests/tfclient ${PROJECT_BINARY_DIR}/tests/tfclient)
endif()

vantrel_library(vantrel_tfplugin_transport
  ${CMAKE_CURRENT_LIST_DIR}/handshake.cc
  ${CMAKE_CURRENT_LIST_DIR}/plugin_server.cc
  ${CMAKE_CURRENT_LIST_DIR}/reattach.cc
  ${CMAKE_CURRENT_LIST_DIR}/side_services.cc
  ${CMAKE_CURRENT_LIST_DIR}/socket_file.cc
  ${CMAKE_CURRENT_LIST_DIR}/stop_waiter.cc
  ${CMAKE_CURRENT_LIST_DIR}/tls_certificate.cc
)
target_link_libraries(vantrel_tfplugin_transport
  PUBLIC vantrel_tfproto vantrel_common
  PRIVATE vantrel_dep_openssl Threads::Threads nlohmann_json::nlohmann_json
)

if(VANTREL_BUILD_TESTS)
  # A tiny provider served through Serve, so that tests see the transport as Terraform does.
  add_executable(tfplugin_transport_test_server
    ${CMAKE_CURRENT_LIST_DIR}/transport_test_server.cc
    ${CMAKE_CURRENT_LIST_DIR}/grpc_sanitizer_hooks.cc)
  target_compile_options(tfplugin_transport_test_server PRIVATE ${VANTREL_WARNINGS})
  target_link_libraries(tfplugin_transport_test_server PRIVATE vantrel_tfplugin_transport)

  vantrel_test(tfplugin_transport_test
    ${CMAKE_CURRENT_LIST_DIR}/handshake_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/reattach_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/tls_certificate_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/transport_debug_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/transport_launch_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/transport_lifecycle_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/transport_tls_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/transport_test_support.cc
    ${CMAKE_CURRENT_LIST_DIR}/grpc_sanitizer_hooks.cc
  )
  target_link_libraries(tfplugin_transport_test PRIVATE
    vantrel_tfplugin_transport vantrel_tfclient OpenSSL::Crypto nlohmann_json::nlohmann_json)
  target_compile_definitions(tfplugin_transport_test PRIVATE
    TRANSPORT_TEST_SERVER="$<TARGET_FILE:tfplugin_transport_test_server>")
  add_dependencies(tfplugin_transport_test tfplugin_transport_test_server)
endif()
