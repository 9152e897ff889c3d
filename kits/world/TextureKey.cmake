# Writes TextureKey.h: a digest of the sources that make the world's textures, so that textures kept
# in a data directory by another build of those sources are made again rather than used.
#   cmake -DOUTPUT=<header> -DSOURCES=<a|b|...> -P TextureKey.cmake
string(REPLACE "|" ";" sources "${SOURCES}")
set(all "")
foreach(source IN LISTS sources)
    file(SHA256 ${source} digest)
    string(APPEND all ${digest})
endforeach()
string(SHA256 key "${all}")
string(SUBSTRING ${key} 0 32 key)
set(text "#pragma once\n// Made by kits/world/TextureKey.cmake from the texture generator's sources.\nnamespace world {\ninline constexpr const char* kTextureKey = \"${key}\";\n}  // namespace world\n")
if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} old)
    if("${old}" STREQUAL "${text}")
        return()
    endif()
endif()
file(WRITE "${OUTPUT}" "${text}")
