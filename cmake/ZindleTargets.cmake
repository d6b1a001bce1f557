# Builds the engine modules listed in EngineModules.cmake. A module's headers are reached through
# a folder of its own, build/modules/<module>/platform/<module> (a link to src/platform/<module>),
# which only the module and its users have on their include path.
include(${CMAKE_CURRENT_LIST_DIR}/EngineModules.cmake)

foreach(module IN LISTS ZINDLE_MODULES)
  set(root ${CMAKE_BINARY_DIR}/modules/${module})
  file(MAKE_DIRECTORY ${root}/platform)
  if(NOT EXISTS ${root}/platform/${module})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/platform/${module} ${root}/platform/${module} SYMBOLIC)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/${module}/*.cpp)
  # A module's opened/ folder is built as a shared module of its own (below).
  list(FILTER sources EXCLUDE REGEX ".*/opened/.*")
  tovrin_library(zindle_${module} ${sources})
  target_include_directories(zindle_${module} PUBLIC ${root})
  foreach(used IN LISTS ZINDLE_USES_${module})
    target_link_libraries(zindle_${module} PUBLIC zindle_${used})
  endforeach()
endforeach()

# The soname of a library the engine opens at run time (SharedLibrary), read from the file the
# build found, so that the loaded library is the one whose headers the code was compiled with.
function(zindle_soname out library)
  file(REAL_PATH ${library} file)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file} OUTPUT_VARIABLE dynamic
                  COMMAND_ERROR_IS_FATAL ANY)
  if(NOT dynamic MATCHES "SONAME +([^ \n]+)")
    message(FATAL_ERROR "no soname in ${file}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# What each module needs from outside; only the engine layer includes these headers.
target_link_libraries(zindle_base PUBLIC nlohmann_json::nlohmann_json Threads::Threads
                                  PRIVATE OpenSSL::Crypto ${CMAKE_DL_LIBS})
target_link_libraries(zindle_physics PRIVATE PkgConfig::BOX2D)
target_link_libraries(zindle_resource PRIVATE PkgConfig::LIBZIP)
# curl is opened on the first http(s) transfer; the build takes its headers only.
zindle_soname(ZINDLE_CURL_SONAME ${CURL_LIBRARIES})
target_include_directories(zindle_net PRIVATE ${CURL_INCLUDE_DIRS})
target_compile_definitions(zindle_net PRIVATE ZINDLE_CURL_SONAME="${ZINDLE_CURL_SONAME}")
target_link_libraries(zindle_graphics PRIVATE PkgConfig::SDL2 PkgConfig::PNG)
zindle_soname(ZINDLE_TTF_SONAME ${SDL2_TTF_LIBRARY})
target_include_directories(zindle_graphics PRIVATE ${SDL2_OPENED_INCLUDE_DIRS})
target_compile_definitions(zindle_graphics PRIVATE ZINDLE_TTF_SONAME="${ZINDLE_TTF_SONAME}")
target_link_libraries(zindle_audio PRIVATE PkgConfig::SDL2 PkgConfig::VORBIS)
zindle_soname(ZINDLE_MIXER_SONAME ${SDL2_MIXER_LIBRARY})
target_include_directories(zindle_audio PRIVATE ${SDL2_OPENED_INCLUDE_DIRS})
target_compile_definitions(zindle_audio PRIVATE ZINDLE_MIXER_SONAME="${ZINDLE_MIXER_SONAME}")
# The native Lua module archives come before the runtime they call into. Lua headers stay private.
target_link_libraries(zindle_lua PRIVATE ${LUA_MOD_cjson} ${LUA_MOD_lpeg} ${LUA_MOD_socket}
                                         zindle_lua_runtime)
# The protocol-buffer codec, with the protocol-buffer library, is a shared module beside the
# programs, opened when a script first asks for it. It calls the runtime the program holds, so
# programs export the runtime's functions (calls inside a program stay direct).
add_library(zindle_protobuf MODULE ${CMAKE_SOURCE_DIR}/src/platform/lua/opened/ProtobufMessageCodec.cpp)
set_target_properties(zindle_protobuf PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
target_include_directories(zindle_protobuf PRIVATE ${CMAKE_BINARY_DIR}/modules/lua ${LUA_INCLUDE_DIRS})
target_link_libraries(zindle_protobuf PRIVATE PkgConfig::PROTOBUF)
add_dependencies(zindle_lua zindle_protobuf)
list(GET PROTOBUF_LINK_LIBRARIES 0 protobuf_library)
zindle_soname(ZINDLE_PROTOBUF_SONAME ${protobuf_library})
target_compile_definitions(zindle_lua PRIVATE
                           ZINDLE_PROTOBUF_MODULE="$<TARGET_FILE_NAME:zindle_protobuf>")
target_link_options(zindle_lua INTERFACE "LINKER:--export-dynamic-symbol=lua_*"
                                         "LINKER:--export-dynamic-symbol=luaL_*")

# The whole engine layer, for the system, the player, the tools and the tests.
add_library(zindle INTERFACE)
foreach(module IN LISTS ZINDLE_MODULES)
  target_link_libraries(zindle INTERFACE zindle_${module})
endforeach()
target_include_directories(zindle_lua PRIVATE ${LUA_INCLUDE_DIRS})
