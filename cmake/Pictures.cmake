# The pictures: the host tool zytart and its library, and the fourteen image
# constants made from the sources in src/assets/art at build time.
set(zyt_art_tools ${PROJECT_SOURCE_DIR}/tools/art)
add_library(zyt_art STATIC
  ${zyt_art_tools}/ansi_preview.cpp
  ${zyt_art_tools}/art_picture.cpp
  ${zyt_art_tools}/art_source.cpp
  ${zyt_art_tools}/catalogue.cpp
  ${zyt_art_tools}/crunch_encoder.cpp
  ${zyt_art_tools}/crunched_dump.cpp
  ${zyt_art_tools}/crunched_reader.cpp
  ${zyt_art_tools}/frame_source.cpp
  ${zyt_art_tools}/source_text.cpp)
target_include_directories(zyt_art PUBLIC ${PROJECT_SOURCE_DIR}/tools)
target_compile_options(zyt_art PRIVATE ${zyt_warnings})
target_link_libraries(zyt_art PUBLIC zyt_console)  # the glyph table and UTF-8 coding

add_executable(zytart ${PROJECT_SOURCE_DIR}/tools/zytart.cpp)
target_link_libraries(zytart PRIVATE zyt_art)
target_compile_options(zytart PRIVATE ${zyt_warnings})
set_target_properties(zytart PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

# Every picture has its source (tools/art/catalogue.h); one missing stops the build.
set(zyt_art_folder ${PROJECT_SOURCE_DIR}/src/assets/art)
set(zyt_art_sources welcome.art closing.art form.art menu.art transition.frames transition.art)
list(TRANSFORM zyt_art_sources PREPEND ${zyt_art_folder}/)
set(zyt_images_cpp ${PROJECT_BINARY_DIR}/generated/screen_images.cpp)
add_custom_command(
  OUTPUT ${zyt_images_cpp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
  COMMAND zytart encode --art ${zyt_art_folder} -o ${zyt_images_cpp}
  DEPENDS zytart ${zyt_art_sources}
  COMMENT "Crunching the pictures"
  VERBATIM)
target_sources(zyt_program PRIVATE ${zyt_images_cpp})
