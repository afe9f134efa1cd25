# Cross-built for Windows: the static libraries that tools/setup-windows.sh
# made, under the names that Debian's packages give them on Linux.
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
# Static builds export only the -static targets.
foreach(lib SDL2 SDL2_mixer SDL2_ttf SDL2_image)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()
find_package(OpenGL REQUIRED)
find_package(PNG REQUIRED)
find_package(Vorbis CONFIG REQUIRED)
find_package(Ogg CONFIG REQUIRED)
# SDL2_mixer's static vorbisfile target leaves out the libraries it is built on.
set_property(TARGET vorbisfile::vorbisfile APPEND PROPERTY INTERFACE_LINK_LIBRARIES Vorbis::vorbis Ogg::ogg)
add_library(PkgConfig::VORBIS INTERFACE IMPORTED)
target_link_libraries(PkgConfig::VORBIS INTERFACE Vorbis::vorbisenc Vorbis::vorbis Ogg::ogg)
find_package(GTest REQUIRED)
find_package(Threads REQUIRED)

# The game's own main(), not SDL2main's WinMain.
add_compile_definitions(SDL_MAIN_HANDLED)

# The asset generators run at build time, so the host's builds of them are used.
set(ZORVANE_HOST_BUILD ${PROJECT_SOURCE_DIR}/build CACHE PATH
    "Linux build tree whose spritegen and musicgen make the assets")
foreach(tool spritegen musicgen)
  set(file ${ZORVANE_HOST_BUILD}/tools/${tool}/${tool})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "No host ${tool} at ${file}: build the Linux tree first "
                        "(cmake --build ${ZORVANE_HOST_BUILD} --target spritegen musicgen)")
  endif()
  add_executable(${tool} IMPORTED GLOBAL)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${file})
endforeach()

# A Windows game folder holds zorvane.exe at its top.
set(ZORVANE_INSTALL_BINDIR .)

# The zip for players: zorvane.exe beside its assets, nothing else needed.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Zorvane)
set(CPACK_PACKAGE_FILE_NAME Zorvane-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
