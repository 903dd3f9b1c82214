# Box2D 2.4.1 built by us: Debian's source package (scripts/setup.sh fetches
# it into third_party/box2d-src) with the patches of this folder applied, as
# the static library kavrona_box2d (alias box2d::box2d).
#
# The patched copy lives in the build folder and is made again only when a
# patch or the source folder changes. Every configuration compiles it at -O3
# with floating-point contraction off, so that a physics step gives the same
# bits in every build of ours; without errno from the maths library a square
# root is one instruction (its result is the same). Assertions follow the
# build type as in our own code. The warnings its own sources give (which differ with the build type)
# are not ours to fix and are silenced for it alone.

set(KAVRONA_BOX2D_SOURCE "${CMAKE_SOURCE_DIR}/third_party/box2d-src/box2d-2.4.1"
  CACHE PATH "Unpacked source package of Box2D 2.4.1")

if(NOT EXISTS "${KAVRONA_BOX2D_SOURCE}/src/dynamics/b2_world.cpp")
  message(FATAL_ERROR "Box2D's source is not at ${KAVRONA_BOX2D_SOURCE}: run scripts/setup.sh, which fetches "
    "Debian's source package box2d there")
endif()

file(GLOB KAVRONA_BOX2D_PATCHES CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.patch")
list(SORT KAVRONA_BOX2D_PATCHES)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KAVRONA_BOX2D_PATCHES})

set(box2d_stamp_text "${KAVRONA_BOX2D_SOURCE}")
foreach(p IN LISTS KAVRONA_BOX2D_PATCHES)
  file(SHA256 "${p}" h)
  string(APPEND box2d_stamp_text "\n${p} ${h}")
endforeach()
set(box2d_copy "${CMAKE_BINARY_DIR}/box2d-patched")
set(box2d_stamp "${box2d_copy}/.patched")
set(box2d_old_stamp "")
if(EXISTS "${box2d_stamp}")
  file(READ "${box2d_stamp}" box2d_old_stamp)
endif()

if(NOT box2d_old_stamp STREQUAL box2d_stamp_text)
  find_program(KAVRONA_PATCH patch REQUIRED)
  file(REMOVE_RECURSE "${box2d_copy}")
  file(COPY "${KAVRONA_BOX2D_SOURCE}/include" "${KAVRONA_BOX2D_SOURCE}/src" DESTINATION "${box2d_copy}")
  foreach(p IN LISTS KAVRONA_BOX2D_PATCHES)
    execute_process(COMMAND "${KAVRONA_PATCH}" -p1 --forward --batch --silent -i "${p}"
      WORKING_DIRECTORY "${box2d_copy}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
      file(REMOVE_RECURSE "${box2d_copy}")
      message(FATAL_ERROR "Box2D: ${p} does not apply to ${KAVRONA_BOX2D_SOURCE}:\n${out}")
    endif()
  endforeach()
  file(WRITE "${box2d_stamp}" "${box2d_stamp_text}")
  message(STATUS "Box2D: patched copy of ${KAVRONA_BOX2D_SOURCE} made in ${box2d_copy}")
endif()

file(GLOB_RECURSE box2d_sources "${box2d_copy}/src/*.cpp")
add_library(kavrona_box2d STATIC ${box2d_sources})
# SYSTEM: our code compiles its headers without their warnings, and they come
# before any other box2d headers installed on the machine.
target_include_directories(kavrona_box2d SYSTEM PUBLIC "${box2d_copy}/include")
target_include_directories(kavrona_box2d PRIVATE "${box2d_copy}/src")
target_compile_options(kavrona_box2d PRIVATE -O3 -fno-math-errno -w)
add_library(box2d::box2d ALIAS kavrona_box2d)
