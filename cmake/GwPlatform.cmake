# Compiler settings shared by every target, per kind of build.
set(GW_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(GW_DEPS_ROOT "$ENV{GW_DEPS_ROOT}" CACHE PATH "Prefix of the cross-built dependencies")
if(NOT GW_DEPS_ROOT)
  set(GW_DEPS_ROOT /var/cache/gwmigrate-deps)
endif()

if(WIN32)
  set(GW_WINDOWS ON)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                          _WIN32_WINNT=0x0601 WINVER=0x0601)
  add_compile_options(-Wall -Wno-unknown-pragmas)
  # Static runtime: the programs run under Wine and on Windows without DLLs beside them.
  add_link_options(-static -static-libgcc -static-libstdc++)
  set(GW_DEPS_PREFIX ${GW_DEPS_ROOT}/${GW_TRIPLET})
  include_directories(SYSTEM ${GW_DEPS_PREFIX}/include)
  link_directories(${GW_DEPS_PREFIX}/lib)
else()
  set(GW_WINDOWS OFF)
  set(GW_NATIVE ON)
  # The mail library is written for a 16-bit wchar_t, as on Windows.
  add_compile_options(-fshort-wchar -Wall -Wno-unknown-pragmas)
  option(GW_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" ON)
  if(GW_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
  endif()
  option(GW_FUZZ "Build the libFuzzer targets (clang only)" OFF)
  if(GW_FUZZ)
    # Coverage for the fuzzers in every library they reach.
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endif()
