# -DLEXIVO_SANITIZE=address,undefined builds the program, its libraries and every test with
# these sanitizers (any list -fsanitize= takes). Every report stops the program that made it:
# UndefinedBehaviorSanitizer does not recover, so a test cannot pass over one. Use a build
# folder of its own (scripts/sanitize-test.sh uses build/sanitize).
set(LEXIVO_SANITIZE "" CACHE STRING "Sanitizers to build with, for example address,undefined (empty: none)")

# Leaks inside system libraries that are not ours; see the comments in the file.
set(LEXIVO_LSAN_SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/lsan-suppressions.txt)

if(LEXIVO_SANITIZE)
  add_compile_options(-fsanitize=${LEXIVO_SANITIZE} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -g -O1
                      # Bounds checks in the standard containers catch what ASan cannot: an
                      # index past size() but within the allocated capacity.
                      -D_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=${LEXIVO_SANITIZE})
  # The options every sanitized program runs with. Tests get them through CTest (appended to
  # a test's ENVIRONMENT list, hence the leading separators); sanitizer-environment.sh in the
  # build folder exports them for anything else, such as the test discovery the build runs.
  set(LEXIVO_SANITIZER_ENVIRONMENT "")
  set(exports "# Made by cmake/Sanitize.cmake: source it before building or running by hand.\n")
  set(LEXIVO_ASAN_OPTIONS detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1)
  foreach(setting
      "ASAN_OPTIONS=detect_leaks=1:${LEXIVO_ASAN_OPTIONS}"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
      "LSAN_OPTIONS=suppressions=${LEXIVO_LSAN_SUPPRESSIONS}:print_suppressions=0")
    string(APPEND LEXIVO_SANITIZER_ENVIRONMENT ";${setting}")
    string(REGEX REPLACE "^([A-Z_]+)=(.*)$" "export \\1='\\2'\n" line "${setting}")
    string(APPEND exports "${line}")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/sanitizer-environment.sh "${exports}")
else()
  set(LEXIVO_SANITIZER_ENVIRONMENT "")
endif()
