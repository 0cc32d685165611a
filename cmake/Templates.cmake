# The report templates the program ships are made at build time by tools/templates/generate.py, on a
# Python 3 that imports openpyxl (Debian's python3-openpyxl). A version manager's python3 may come
# first on PATH without it, so each candidate is tried and the first that imports it is kept.
#
# TAVORIN_TEMPLATE_DIR: the shipped folder "Setting/template" of the staged program.
# TAVORIN_TEMPLATE_FIXTURE_DIR: workbooks of older or broken template forms, for the report tests.
# Target tavorin_templates makes both.

include_guard(GLOBAL)

find_program(_tavorin_path_python3 NAMES python3 NO_CACHE)
set(_tavorin_python_found "")
foreach(_candidate IN ITEMS ${TAVORIN_TEMPLATE_PYTHON} ${_tavorin_path_python3} /usr/bin/python3)
  if(NOT _candidate OR NOT EXISTS "${_candidate}")
    continue()
  endif()
  execute_process(COMMAND "${_candidate}" -c "import openpyxl"
                  RESULT_VARIABLE _tavorin_rc OUTPUT_QUIET ERROR_QUIET)
  if(_tavorin_rc EQUAL 0)
    set(_tavorin_python_found "${_candidate}")
    break()
  endif()
endforeach()
if(NOT _tavorin_python_found)
  message(FATAL_ERROR "No python3 that imports openpyxl: install python3-openpyxl (tools/packages.sh)")
endif()
set(TAVORIN_TEMPLATE_PYTHON "${_tavorin_python_found}" CACHE FILEPATH
    "Python 3 with openpyxl that makes the report templates" FORCE)
message(STATUS "Report templates made with ${TAVORIN_TEMPLATE_PYTHON}")

set(TAVORIN_TEMPLATE_GENERATOR "${CMAKE_SOURCE_DIR}/tools/templates/generate.py")
set(TAVORIN_TEMPLATE_DIR "${TAVORIN_STAGE_DIR}/Setting/template")
set(TAVORIN_TEMPLATE_FIXTURE_DIR "${CMAKE_BINARY_DIR}/tests/fixtures/templates")
file(GLOB _tavorin_template_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/templates/*.py")
set(_tavorin_template_stamp "${CMAKE_BINARY_DIR}/templates.stamp")
add_custom_command(OUTPUT "${_tavorin_template_stamp}"
  COMMAND "${TAVORIN_TEMPLATE_PYTHON}" "${TAVORIN_TEMPLATE_GENERATOR}" build
          --out "${TAVORIN_TEMPLATE_DIR}" --fixtures "${TAVORIN_TEMPLATE_FIXTURE_DIR}"
          --stamp "${_tavorin_template_stamp}"
  DEPENDS ${_tavorin_template_sources}
  COMMENT "Making the report templates"
  VERBATIM)
add_custom_target(tavorin_templates ALL DEPENDS "${_tavorin_template_stamp}")
