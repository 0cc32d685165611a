# The office's UNO C++ API: headers generated from the office's own type libraries at build time,
# the SDK's runtime libraries, and the office folder the program starts soffice from.
#
# tavorin_use_uno(<target>) gives <target> the generated headers (as system headers, privately: no
# other folder sees UNO), the compile definitions, and links the UNO runtime publicly so that every
# program linking <target> finds it at run time in the office's program folder.
# tavorin_use_uno_headers(<target>) gives the headers and definitions alone: the office layer's own
# tests, which link that layer, ask the office things directly where the layer never would.

include_guard(GLOBAL)

set(TAVORIN_OFFICE_DIR "/usr/lib/libreoffice" CACHE PATH "Installed office (holds program/soffice.bin)")
set(TAVORIN_OFFICE_SDK_DIR "${TAVORIN_OFFICE_DIR}/sdk" CACHE PATH "The office's SDK (bin/cppumaker, include, lib)")

set(_uno_program "${TAVORIN_OFFICE_DIR}/program")
set(_uno_types "${_uno_program}/types.rdb" "${_uno_program}/types/offapi.rdb")
foreach(_f ${_uno_types} "${_uno_program}/soffice.bin" "${_uno_program}/fundamentalrc"
        "${TAVORIN_OFFICE_SDK_DIR}/include/cppuhelper/bootstrap.hxx")
  if(NOT EXISTS "${_f}")
    message(FATAL_ERROR "Office or its SDK not found (${_f} is missing): install libreoffice-calc and libreoffice-dev")
  endif()
endforeach()

find_program(TAVORIN_CPPUMAKER cppumaker PATHS "${TAVORIN_OFFICE_SDK_DIR}/bin" NO_DEFAULT_PATH REQUIRED)

set(TAVORIN_UNO_INCLUDE_DIR "${CMAKE_BINARY_DIR}/uno-inc" CACHE INTERNAL "The generated UNO C++ headers")
set(_uno_stamp "${TAVORIN_UNO_INCLUDE_DIR}/.generated")
# The whole folder is regenerated so that no header of an older office survives an office update.
add_custom_command(OUTPUT "${_uno_stamp}"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${TAVORIN_UNO_INCLUDE_DIR}"
  COMMAND "${TAVORIN_CPPUMAKER}" -Gc "-O${TAVORIN_UNO_INCLUDE_DIR}" ${_uno_types}
  COMMAND ${CMAKE_COMMAND} -E touch "${_uno_stamp}"
  DEPENDS ${_uno_types}
  COMMENT "Generating the UNO C++ headers"
  VERBATIM)
add_custom_target(tavorin_uno_headers DEPENDS "${_uno_stamp}")

# Link side only, so that linking it publicly brings no UNO header into another folder.
add_library(tavorin_uno_runtime INTERFACE)
foreach(_lib uno_cppuhelpergcc3 uno_cppu uno_sal uno_salhelpergcc3)
  target_link_libraries(tavorin_uno_runtime INTERFACE "${TAVORIN_OFFICE_SDK_DIR}/lib/lib${_lib}.so")
endforeach()
# The SDK's libraries link to further office libraries that live only in the program folder.
target_link_options(tavorin_uno_runtime INTERFACE
  "LINKER:-rpath-link,${_uno_program}" "LINKER:-rpath,${_uno_program}")

find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)

function(tavorin_use_uno_headers target)
  add_dependencies(${target} tavorin_uno_headers)
  target_include_directories(${target} SYSTEM PRIVATE
    "${TAVORIN_OFFICE_SDK_DIR}/include" "${TAVORIN_UNO_INCLUDE_DIR}")
  target_compile_definitions(${target} PRIVATE LINUX UNX CPPU_ENV=gcc3
    TAVORIN_OFFICE_PROGRAM_DIR="${TAVORIN_OFFICE_DIR}/program")
endfunction()

function(tavorin_use_uno target)
  tavorin_use_uno_headers(${target})
  target_link_libraries(${target} PUBLIC tavorin_uno_runtime PkgConfig::LIBZIP)
endfunction()
