# Subsets the fonts that assets/manifest.json names from Debian's packages into the asset tree
# (Fonts/<name>.ttf), with each package's licence beside them (Fonts/LICENSE-<package>.txt).
# A whole DejaVu face is about 700 KB, most of it scripts we never show: the text fonts keep
# Latin (with Latin-1 and Extended-A), punctuation, arrows, shapes and a few signs, plus every
# character of the locales; the icon font keeps the manifest's icon code points. fonttools'
# pyftsubset (scripts/deps/tools_bake_sprites.txt) does the cutting.
# Needs `manifest_json` (the manifest's text) and FLICKBEAT_ASSET_DIR.
set(FLICKBEAT_TEXT_UNICODES
    "U+0020-007E,U+00A0-017F,U+03C0,U+2000-206F,U+20AC,U+2122,U+2190-21FF,U+2212,U+2264-2265,\
U+25A0-25FF,U+2605-2606,U+2665,U+2713-2717")

function(flickbeat_copy_fonts json)
  find_program(PYFTSUBSET pyftsubset REQUIRED)
  file(GLOB locales CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/Locales/*.json)
  set(text_files)
  foreach(locale ${locales})
    list(APPEND text_files --text-file=${locale})
  endforeach()
  set(icons)
  string(JSON icon_count LENGTH "${json}" iconCodePoints)
  math(EXPR icon_last "${icon_count} - 1")
  foreach(i RANGE ${icon_last})
    string(JSON name MEMBER "${json}" iconCodePoints ${i})
    string(JSON code GET "${json}" iconCodePoints ${name})
    list(APPEND icons "U+${code}")
  endforeach()
  list(JOIN icons "," icon_unicodes)
  set(outputs)
  string(JSON count LENGTH "${json}" fonts)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON id MEMBER "${json}" fonts ${i})
    string(JSON path GET "${json}" fonts ${id} path)
    string(JSON source GET "${json}" fonts ${id} source)
    string(JSON licence GET "${json}" fonts ${id} licence)
    foreach(file ${source} ${licence})
      if(NOT EXISTS ${file})
        message(FATAL_ERROR "${file} is missing: install the packages of scripts/deps/tools_bake_sprites.txt")
      endif()
    endforeach()
    set(font_out ${FLICKBEAT_ASSET_DIR}/${path}.ttf)
    get_filename_component(package ${licence} DIRECTORY)
    get_filename_component(package ${package} NAME)
    get_filename_component(font_dir ${font_out} DIRECTORY)
    set(licence_out ${font_dir}/LICENSE-${package}.txt)
    if(id STREQUAL "ICONS")
      set(subset --unicodes=${icon_unicodes})
      set(subset_depends)
    else()
      set(subset --unicodes=${FLICKBEAT_TEXT_UNICODES} ${text_files})
      set(subset_depends ${locales})
    endif()
    add_custom_command(OUTPUT ${font_out}
                       COMMAND ${PYFTSUBSET} ${source} ${subset} --drop-tables+=FFTM
                               --output-file=${font_out}
                       DEPENDS ${source} ${subset_depends} ${FLICKBEAT_MANIFEST}
                       COMMENT "Subsetting ${path}" VERBATIM)
    list(APPEND outputs ${font_out})
    if(NOT licence_out IN_LIST outputs)
      add_custom_command(OUTPUT ${licence_out} COMMAND ${CMAKE_COMMAND} -E copy ${licence} ${licence_out}
                         DEPENDS ${licence} VERBATIM)
      list(APPEND outputs ${licence_out})
    endif()
  endforeach()
  add_custom_target(flickbeat_fonts ALL DEPENDS ${outputs})
endfunction()
flickbeat_copy_fonts("${manifest_json}")
