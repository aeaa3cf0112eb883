# nlohmann::json, Debian's header-only JSON library (nlohmann-json3-dev), as the target pakto_json.
# The Linux build takes it through the package's own CMake files. The cross build cannot name
# /usr/include, which holds the Linux C library's headers too, as a folder of its includes: it gets a
# folder of its own that holds only the library's headers, copied from there.
add_library(pakto_json INTERFACE)
if(NOT CMAKE_CROSSCOMPILING)
  find_package(nlohmann_json 3 REQUIRED CONFIG)
  target_link_libraries(pakto_json INTERFACE nlohmann_json::nlohmann_json)
  return()
endif()

find_path(PAKTO_NLOHMANN_JSON_INCLUDE_DIR nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT PAKTO_NLOHMANN_JSON_INCLUDE_DIR)
  message(FATAL_ERROR "nlohmann/json.hpp not found: install nlohmann-json3-dev (scripts/deps.sh)")
endif()
set(pakto_json_dir ${CMAKE_BINARY_DIR}/nlohmann_json/include)
file(COPY ${PAKTO_NLOHMANN_JSON_INCLUDE_DIR}/nlohmann DESTINATION ${pakto_json_dir})
# As a system folder, like /usr/include in the Linux build: the library's headers are not held to our
# warnings.
target_include_directories(pakto_json SYSTEM INTERFACE ${pakto_json_dir})
