# Shared compile settings of every target: one INTERFACE library that all targets link.
add_library(zv_options INTERFACE)
target_compile_features(zv_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(zv_options INTERFACE -Wall -Wextra -Wnon-virtual-dtor -Woverloaded-virtual)
target_compile_definitions(zv_options INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_URL_CAST_FROM_STRING
  QT_USE_QSTRINGBUILDER)

if(ZV_SANITIZE)
  target_compile_options(zv_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(zv_options INTERFACE -fsanitize=address,undefined)
endif()

if(ZV_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZV_BUILD_FUZZ needs clang")
  endif()
  target_compile_options(zv_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Adds every .cpp of a layer folder to a target, so that new files need no CMake change.
function(zv_glob_sources out dir)
  file(GLOB _files CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  set(${out} ${_files} PARENT_SCOPE)
endfunction()
