# Terraform core's checks on provider answers, for the end-to-end tests' Terraform-like client.
# Included from this directory's CMakeLists.txt.

vantrel_library(vantrel_tfclient_checks STATIC
  ${CMAKE_CURRENT_LIST_DIR}/check_values.cc
  ${CMAKE_CURRENT_LIST_DIR}/client_schema.cc
  ${CMAKE_CURRENT_LIST_DIR}/cty_format.cc
  ${CMAKE_CURRENT_LIST_DIR}/object_compatible.cc
  ${CMAKE_CURRENT_LIST_DIR}/plan_valid.cc
  ${CMAKE_CURRENT_LIST_DIR}/proposed_new.cc
  ${CMAKE_CURRENT_LIST_DIR}/requires_replace.cc
  ${CMAKE_CURRENT_LIST_DIR}/terraform_checks.cc
)
# Headers are included as "tfclient/<name>.h".
target_include_directories(vantrel_tfclient_checks PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(vantrel_tfclient_checks PUBLIC vantrel_tfplugin vantrel_common)

# Reading schemas from GetProviderSchema responses needs the generated protocol code.
vantrel_library(vantrel_tfclient_schema_proto STATIC
  ${CMAKE_CURRENT_LIST_DIR}/client_schema_proto.cc)
target_link_libraries(vantrel_tfclient_schema_proto PUBLIC vantrel_tfclient_checks vantrel_tfproto)

if(VANTREL_BUILD_TESTS)
  vantrel_test(tfclient_checks_test ${CMAKE_CURRENT_LIST_DIR}/terraform_checks_test.cc)
  target_link_libraries(tfclient_checks_test PRIVATE vantrel_tfclient_checks)

  vantrel_test(tfclient_schema_proto_test ${CMAKE_CURRENT_LIST_DIR}/client_schema_proto_test.cc)
  target_link_libraries(tfclient_schema_proto_test PRIVATE vantrel_tfclient_schema_proto)
endif()
