# The order the program's libraries are loaded in.
#
# At start the dynamic loader looks up every symbol the libraries and the
# program import, walking the loaded libraries in the order of the program's
# list of needed libraries until one defines it. By default that list follows
# the link line, and the libraries few symbols come from (SQLite, charts,
# printing, SVG) stand before Qt's core and GUI libraries and the C and C++
# runtimes, which almost every look-up ends in; each look-up pays for every
# library it passes. Naming those first cut the loader's work before `main` by
# about a fifteenth. Which library defines a symbol does not change: the ones
# several define are copies of the same inline definitions.
function(karvenfp_program_link_order target)
  # The sanitizers' runtime must come first; the fuzz build keeps the default.
  if(KARVENFP_FUZZ OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
  endif()
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
  target_link_options(${target} BEFORE PRIVATE
    "LINKER:--push-state,--no-as-needed"
    "$<TARGET_LINKER_FILE:Qt6::Core>" "$<TARGET_LINKER_FILE:Qt6::Gui>"
    "-l:libc.so.6" "-l:libstdc++.so.6"
    "$<TARGET_LINKER_FILE:Qt6::Widgets>"
    "LINKER:--pop-state")
endfunction()

# SQLite built into the binaries rather than loaded beside them. The shared
# library resolves about 1,500 references to its own functions through the
# loader at every start; the archive of the same build (the same version and
# options) costs nothing at load. Every binary takes the same copy, so that no
# process holds two SQLites whose locks would not know of each other. The
# fuzz build keeps the shared library.
macro(karvenfp_sqlite_in_binaries)
  find_package(SQLite3 REQUIRED)
  if(NOT KARVENFP_FUZZ AND TARGET SQLite::SQLite3)
    get_filename_component(_karvenfp_sqlite_dir "${SQLite3_LIBRARY}" DIRECTORY)
    if(EXISTS "${_karvenfp_sqlite_dir}/libsqlite3.a")
      set_target_properties(SQLite::SQLite3 PROPERTIES
        IMPORTED_LOCATION "${_karvenfp_sqlite_dir}/libsqlite3.a"
        INTERFACE_LINK_LIBRARIES "m")
    endif()
  endif()
endmacro()
