# Warnings for the project's own code. JUCE's sources are compiled in karvex_juce
# with their own defaults; its headers are included as system headers so that
# only our code is held to these warnings.
add_library(karvex_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(karvex_warnings INTERFACE
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wno-missing-field-initializers)
endif()
