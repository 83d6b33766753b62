# Configures the build tree TREE over SOURCE with clang (CXX, CC) and builds TARGETS there: the
# test compile.clang_rules (CMakeLists.txt). cmake -D SOURCE=... -D TREE=... -D CXX=... -D CC=...
# -D TARGETS=a,b -P clang_tree.cmake
# Unoptimised and without precompiled headers: what is tested is that the tree compiles, and
# ccache keeps clang's compilations only where no precompiled header is read.
string(REPLACE "," ";" TARGETS "${TARGETS}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${TREE} -G Ninja -D CMAKE_CXX_COMPILER=${CXX} -D CMAKE_C_COMPILER=${CC}
          -D CMAKE_BUILD_TYPE=Debug -D CMAKE_CXX_FLAGS_DEBUG=-O0 -D CMAKE_C_FLAGS_DEBUG=-O0
          -D CMAKE_DISABLE_PRECOMPILE_HEADERS=ON -D ZENFO_CLANG_CHECK=OFF
  RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "clang: the build tree ${TREE} could not be configured")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${TREE} --target ${TARGETS} RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "clang: the engine or the rules did not build")
endif()
