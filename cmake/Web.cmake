# The web build's targets (included when building with emscripten):
#   horncrash        the game for a browser: horncrash.js + .wasm + .data (the font)
#   horncrash_node   the same objects linked to run under Node on the machine's own files, with
#                    exactly the desktop game's flags (headless runs, dumps, scripted input)
#   horncrash_site   build/web/site/: the page, the game, the web app manifest, icons, service worker
# No pthreads and no ASYNCIFY: the browser calls one frame per display refresh.

set(HC_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH "The font packaged with the site")
set(HC_WEB_COMMON_LINK
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  # SDL's web audio calls these from JavaScript; emscripten 3.1.6 leaves them out unless named
  # (in a file: their "$" would not survive the shell).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json
  -sMINIFY_HTML=0)
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  list(APPEND HC_WEB_COMMON_LINK -O3)
endif()

target_link_options(horncrash PRIVATE ${HC_WEB_COMMON_LINK}
  -sENVIRONMENT=web -lidbfs.js -sFORCE_FILESYSTEM=1
  "-sEXPORTED_FUNCTIONS=['_main','_hc_scene','_hc_frame','_hc_pref','_hc_drawn_rect','_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','HEAPF32']"
  --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js
  --preload-file ${HC_WEB_FONT}@/fonts/DejaVuSans.ttf)
set_property(TARGET horncrash APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js ${HC_WEB_FONT})

add_executable(horncrash_node src/app/main.cpp)
target_link_libraries(horncrash_node PRIVATE app)
target_link_options(horncrash_node PRIVATE ${HC_WEB_COMMON_LINK} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)

# The home-screen icons are painted by the game's art code, run under Node at build time.
add_executable(horncrash_icons web/make_icons.cpp)
target_link_libraries(horncrash_icons PRIVATE content)
target_link_options(horncrash_icons PRIVATE ${HC_WEB_COMMON_LINK} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)

set(HC_SITE ${CMAKE_BINARY_DIR}/site)
set(HC_SITE_PAGES index.html manifest.webmanifest sw.js)
set(HC_NODE node --no-experimental-fetch)
add_custom_command(
  OUTPUT ${HC_SITE}/.stamp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${HC_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:horncrash>/horncrash.js $<TARGET_FILE_DIR:horncrash>/horncrash.wasm
          $<TARGET_FILE_DIR:horncrash>/horncrash.data ${HC_SITE}/
  COMMAND ${HC_NODE} $<TARGET_FILE:horncrash_icons> ${HC_SITE}
  COMMAND ${HC_NODE} ${CMAKE_SOURCE_DIR}/web/assemble.mjs ${CMAKE_SOURCE_DIR}/web ${HC_SITE} ${PROJECT_VERSION}
  COMMAND ${CMAKE_COMMAND} -E touch ${HC_SITE}/.stamp
  DEPENDS horncrash horncrash_icons web/assemble.mjs web/index.html web/manifest.webmanifest web/sw.js
  COMMENT "Assembling the site in ${HC_SITE}"
  VERBATIM)
add_custom_target(horncrash_site ALL DEPENDS ${HC_SITE}/.stamp)
