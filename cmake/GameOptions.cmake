# Warnings and sanitizers shared by every target of the project.
add_library(game_warnings INTERFACE)
target_compile_options(game_warnings INTERFACE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
  -Wno-missing-field-initializers)
if(GAME_WERROR)
  target_compile_options(game_warnings INTERFACE -Werror)
endif()

# One rounding per operation on every processor: GCC for 64-bit ARM fuses a * b + c into one
# multiply-add instruction by default (x86-64 has none in its base set), which rounds once and
# so changes particle bursts, replays and every other stored hash of float results between the
# desktop and the phone. Contraction off keeps the phone's games those of the desktop.
add_compile_options(-ffp-contract=off)

# The sanitizer builds exist to run the tests, not to be debugged or timed: -O1 with line tables
# only (what a sanitizer's report needs for its stack) builds a third faster than -O2 -g, which
# on a two-core machine is minutes of the test command. Floats round the same at every level
# (contraction is off above), so replays and stored hashes stay those of the other builds.
if(GAME_SANITIZE OR GAME_TSAN)
  add_compile_options(-O1 -g1)
endif()

if(GAME_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # The standard library's own checks (back() of an empty vector, an index past the end)
  # abort there, where the address sanitizer alone sees nothing wrong inside a vector's space.
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined)
endif()
if(GAME_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Adds every direct sub-folder of DIR that has a CMakeLists.txt, so that each module keeps its
# own list and adding a module never edits a shared file.
function(game_add_subfolders dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${dir}/${child} AND EXISTS ${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# Fuzz builds instrument every library, so the fuzzers see coverage inside the readers they
# drive, not only in their own small entry files.
if(GAME_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Build-time tools (the table compiler, the asset generator) run under the same sanitizers in
# those builds; libraries they use (fontconfig) keep caches for the process's life, which the
# leak checker would report and so fail the build. Prefix their commands with this.
set(GAME_TOOL_RUNNER)
if(GAME_SANITIZE OR GAME_FUZZ)
  set(GAME_TOOL_RUNNER ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0)
endif()
