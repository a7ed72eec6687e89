# Copies the committed assets next to the binary and brings in the fonts the
# client needs from the system's Noto package, cut down to the characters of
# its six languages (assets/tools/subset_font.sh).
set(TAVORIN_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
set(TAVORIN_FONT_SOURCE_DIR "/usr/share/fonts/truetype/noto" CACHE PATH "Noto fonts")
set(TAVORIN_FONTS
    NotoSans-Regular.ttf NotoSans-Bold.ttf
    NotoSansDevanagari-Regular.ttf NotoSansDevanagari-Bold.ttf
    NotoSansBengali-Regular.ttf NotoSansBengali-Bold.ttf
    NotoSansTelugu-Regular.ttf NotoSansTelugu-Bold.ttf
    NotoSansArabic-Regular.ttf NotoSansArabic-Bold.ttf)
set(TAVORIN_FONT_OUTPUTS)
foreach(font IN LISTS TAVORIN_FONTS)
  add_custom_command(OUTPUT ${TAVORIN_ASSET_DIR}/fonts/${font}
    COMMAND bash ${CMAKE_SOURCE_DIR}/assets/tools/subset_font.sh ${TAVORIN_FONT_SOURCE_DIR}/${font}
            ${TAVORIN_ASSET_DIR}/fonts/${font}
    DEPENDS ${TAVORIN_FONT_SOURCE_DIR}/${font} ${CMAKE_SOURCE_DIR}/assets/tools/subset_font.sh
    COMMENT "font ${font}")
  list(APPEND TAVORIN_FONT_OUTPUTS ${TAVORIN_ASSET_DIR}/fonts/${font})
endforeach()

# Generated sounds: assets/tools/make_sounds.sh writes WAV/OGG files with sox.
file(GLOB_RECURSE TAVORIN_ASSET_FILES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/assets/images/* ${CMAKE_SOURCE_DIR}/assets/data/*)
set(TAVORIN_SOUND_STAMP ${TAVORIN_ASSET_DIR}/sounds/.stamp)
add_custom_command(OUTPUT ${TAVORIN_SOUND_STAMP}
  COMMAND bash ${CMAKE_SOURCE_DIR}/assets/tools/make_sounds.sh ${TAVORIN_ASSET_DIR}/sounds
  COMMAND ${CMAKE_COMMAND} -E touch ${TAVORIN_SOUND_STAMP}
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/tools/make_sounds.sh
  COMMENT "generating sounds")

# A game that comes as a downloadable package reads its pictures and sounds
# from the package: an install (TAVORIN_PACKAGED_GAMES_IN_BASE=OFF, what
# scripts/build --release makes) does not carry them a second time. The
# development build keeps them for the tests and benchmarks that draw them.
option(TAVORIN_PACKAGED_GAMES_IN_BASE "Keep the packaged games' pictures and sounds in the base assets" ON)
set(TAVORIN_DROP_PACKAGED)
if(NOT TAVORIN_PACKAGED_GAMES_IN_BASE)
  set(TAVORIN_DROP_PACKAGED
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${TAVORIN_ASSET_DIR}/images/dragon_tiger
    COMMAND sh -c "rm -f '${TAVORIN_ASSET_DIR}'/sounds/dt_*"
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${TAVORIN_ASSET_DIR}/images/crash
    COMMAND sh -c "rm -f '${TAVORIN_ASSET_DIR}'/sounds/crash_*"
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${TAVORIN_ASSET_DIR}/images/roulette)
endif()

add_custom_target(tavorin_assets ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets/images ${TAVORIN_ASSET_DIR}/images
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets/data ${TAVORIN_ASSET_DIR}/data
  ${TAVORIN_DROP_PACKAGED}
  DEPENDS ${TAVORIN_FONT_OUTPUTS} ${TAVORIN_SOUND_STAMP} ${TAVORIN_ASSET_FILES})
add_dependencies(tavorin tavorin_assets)
target_compile_definitions(tavorin PRIVATE TAVORIN_DEFAULT_ASSETS="${TAVORIN_ASSET_DIR}")
