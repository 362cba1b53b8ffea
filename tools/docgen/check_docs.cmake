# Regenerates the documentation into WORK_DIR and compares it with the committed docs/ of
# SOURCE_DIR; any difference (a changed description, example or guide, a new or removed data
# source) fails.
# Usage: cmake -DDOCGEN=... -DSOURCE_DIR=... -DWORK_DIR=... -P check_docs.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(
  COMMAND "${DOCGEN}" "${SOURCE_DIR}/examples" "${WORK_DIR}" "${SOURCE_DIR}/templates"
  RESULT_VARIABLE generated)
if(NOT generated EQUAL 0)
  message(FATAL_ERROR "vantrel-docgen failed (${generated})")
endif()
execute_process(
  COMMAND diff -ru "${SOURCE_DIR}/docs" "${WORK_DIR}"
  RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR
    "docs/ is out of date with the provider's schemas or examples/ (differences above). "
    "Regenerate it with: cmake --build --preset default --target docs")
endif()
