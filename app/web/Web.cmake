# The browser build of stumpcut (the web preset; bash scripts/web builds its libraries first):
#   stumpcut         STUMPCUT_WEB_OUTPUT/stumpcut.html with stumpcut.js, stumpcut.wasm and stumpcut.data
#   stumpcut_single  STUMPCUT_WEB_SINGLE_OUTPUT/stumpcut.html, one file with everything embedded
# The assets and the built-in font are packed at the paths the game reads them from. There are no
# threads: the mixer runs in SDL's audio callback on the page's thread, and the video writer (the one
# user of a worker thread) is left out with FFmpeg, which this build does not have.
set(STUMPCUT_WEB_OUTPUT "${CMAKE_BINARY_DIR}/web" CACHE PATH "Folder of the browser build's page")
set(STUMPCUT_WEB_SINGLE_OUTPUT "${CMAKE_BINARY_DIR}/web-single" CACHE PATH "Folder of its single-file form")

set(web_dir "${CMAKE_SOURCE_DIR}/app/web")
set(font_dir "/usr/share/fonts/truetype/liberation2")
# The game's text is regular and bold; without its italic faces the font draws italics upright.
set(fonts LiberationSans-Regular.ttf LiberationSans-Bold.ttf)
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")

set(web_link_options
    # WebGL 2 only: the renderer is the GLES 3 one.
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    # Runtime helpers SDL's browser code calls (library.js).
    "SHELL:--js-library ${web_dir}/library.js" -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=stumpcut_runtime_helpers
    # The data folder on IndexedDB (mounted by pre.js).
    -lidbfs.js
    "SHELL:--pre-js ${web_dir}/pre.js")
set(web_link_depends "${web_dir}/pre.js;${web_dir}/library.js;${web_dir}/shell.html;${web_assets}")

# The page around the script: shell.html with the script linked (beside it) or inlined (one file).
function(stumpcut_web_page target how page)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${CMAKE_COMMAND}" -DSHELL=${web_dir}/shell.html -DSCRIPT=$<TARGET_FILE:${target}> -DHOW=${how}
                -DPAGE=${page} -P "${web_dir}/WritePage.cmake"
        VERBATIM)
endfunction()

# Files packed into the page: `kind` is --preload-file (a .data file beside the page) or --embed-file.
function(stumpcut_web_files target kind)
    target_link_options(${target} PRIVATE "SHELL:${kind} ${CMAKE_SOURCE_DIR}/assets@/assets")
    foreach(font ${fonts})
        target_link_options(${target} PRIVATE "SHELL:${kind} ${font_dir}/${font}@${font_dir}/${font}")
    endforeach()
endfunction()

target_link_options(stumpcut PRIVATE ${web_link_options})
stumpcut_web_files(stumpcut --preload-file)
set_target_properties(stumpcut PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${STUMPCUT_WEB_OUTPUT}"
                                          LINK_DEPENDS "${web_link_depends}")
stumpcut_web_page(stumpcut link "${STUMPCUT_WEB_OUTPUT}/stumpcut.html")

add_executable(stumpcut_single EXCLUDE_FROM_ALL app/main.cpp app/CommandLine.cpp app/Recorder.cpp)
target_include_directories(stumpcut_single PRIVATE "${STUMPCUT_INCLUDE_ROOTS}/stumpcut")
target_link_libraries(stumpcut_single PRIVATE stumpcut_game)
target_link_options(stumpcut_single PRIVATE ${web_link_options} -sSINGLE_FILE=1)
stumpcut_web_files(stumpcut_single --embed-file)
# Its script is written beside the page and inlined into it.
set_target_properties(stumpcut_single PROPERTIES OUTPUT_NAME stumpcut-script SUFFIX ".js"
                                                 RUNTIME_OUTPUT_DIRECTORY "${STUMPCUT_WEB_SINGLE_OUTPUT}/parts"
                                                 LINK_DEPENDS "${web_link_depends}")
stumpcut_web_page(stumpcut_single inline "${STUMPCUT_WEB_SINGLE_OUTPUT}/stumpcut.html")
