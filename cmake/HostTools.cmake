# The build-time tools that turn sources into Resources/: the table compiler and the asset
# generator. They run on the build machine. A native build builds and runs its own and writes
# GameHostTools.cmake (see tools/CMakeLists.txt); a cross build, which cannot run what it
# compiles, imports them from that file of a native build (GAME_HOST_TOOLS).
# GAME_TABLEC and GAME_ASSETGEN name the targets to run.
if(CMAKE_CROSSCOMPILING)
  if(NOT GAME_HOST_TOOLS OR NOT EXISTS "${GAME_HOST_TOOLS}")
    message(FATAL_ERROR "A cross build needs -DGAME_HOST_TOOLS=<native build>/GameHostTools.cmake "
      "of a native build with tablec and assetgen built (scripts/test-arm64 makes one)")
  endif()
  include(${GAME_HOST_TOOLS})
  foreach(tool tablec assetgen)
    if(NOT TARGET host::${tool})
      message(FATAL_ERROR "${GAME_HOST_TOOLS} has no host::${tool}")
    endif()
    set_target_properties(host::${tool} PROPERTIES IMPORTED_GLOBAL TRUE)
  endforeach()
  set(GAME_TABLEC host::tablec)
  set(GAME_ASSETGEN host::assetgen)
else()
  set(GAME_TABLEC tablec)
  set(GAME_ASSETGEN assetgen)
endif()
