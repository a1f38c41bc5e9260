# Warnings are errors in our own code; third-party headers are included as system headers.
function(refract_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wnon-virtual-dtor)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)
    # GCC 12 reports a literal joined to a temporary string as an overlapping copy when it
    # inlines at -O2 (a known false positive of its -Wrestrict), so optimised builds failed.
    if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
  else()
    target_compile_options(${target} PRIVATE -Wshadow-uncaptured-local)
  endif()
endfunction()

# Behaviours and components join the class-name registry from static initialisers, which a
# linker drops from a plain archive when nothing refers to the object file: executables take
# the whole archive.
function(refract_link target)
  add_dependencies(${target} refract_game refract_engine)
  target_link_libraries(${target} PRIVATE
    -Wl,--whole-archive $<TARGET_FILE:refract_game> $<TARGET_FILE:refract_engine> -Wl,--no-whole-archive
    refract_game refract_engine)
endfunction()
