# Helpers that give every Lexivo target the same warnings and layout.

function(lexivo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(LEXIVO_STRICT_WARNINGS)
    target_compile_options(${target} PRIVATE -Werror -Wshadow -Woverloaded-virtual -Wnon-virtual-dtor)
  endif()
  if(LEXIVO_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC warns falsely under the sanitizers (its manual says so), here inside libstdc++'s
    # <regex> and <optional>; after -Wall, which would switch the warning on again.
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
endfunction()

# lexivo_library(NAME SOURCES ... [DEPS ...] [PRIVATE_DEPS ...]) - a static library whose
# headers are included by path from the repository root, e.g. #include "vocabulary/WordCatalogue.h".
# DEPS are the libraries its headers include (linked PUBLIC: whoever includes them needs them
# too), PRIVATE_DEPS those only its sources use; both only libraries its layer may use
# (docs/layers.dot). The root include folder lets any file name any header, so the layers test
# (tests/layers) checks the includes and, through the list kept in the global property
# LEXIVO_LIBRARIES, these links: none against the arrows, none PUBLIC that no header needs.
function(lexivo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  lexivo_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY LEXIVO_LIBRARIES ${name})
endfunction()

# lexivo_test(NAME SOURCES ... [DEPS ...]) - a GoogleTest program registered with CTest.
function(lexivo_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  lexivo_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "LEXIVO_RESOURCE_DIR=${PROJECT_SOURCE_DIR}/resources${LEXIVO_SANITIZER_ENVIRONMENT}")
endfunction()
