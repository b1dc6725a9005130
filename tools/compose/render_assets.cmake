# Renders the music into the asset tree: one command per score, so that only a changed score
# (or a rebuilt composer) renders again. Songs go to Songs/, clips and effects to Audio/.
set(COMPOSE_SCORES_DIR ${PROJECT_SOURCE_DIR}/assets/scores)
set(COMPOSE_SONGS_DIR ${FLICKBEAT_ASSET_DIR}/Songs)
set(COMPOSE_AUDIO_DIR ${FLICKBEAT_ASSET_DIR}/Audio)
set(COMPOSE_EFFECTS back three_hearts click_no click_ok click_confirm success diamond_pickup
                    click_muted lose_heart fireworks)

file(GLOB COMPOSE_SCORES CONFIGURE_DEPENDS ${COMPOSE_SCORES_DIR}/*.json)
set(compose_outputs)
set(compose_song_scores)
foreach(score ${COMPOSE_SCORES})
  get_filename_component(id ${score} NAME_WE)
  if(id STREQUAL "catalogue" OR id STREQUAL "effects")
    continue()
  endif()
  if(id MATCHES "^tutorial_")
    set(outputs ${COMPOSE_AUDIO_DIR}/${id}.ogg)
    set(command clip ${score} ${COMPOSE_AUDIO_DIR}/${id}.ogg)
  else()
    set(outputs ${COMPOSE_SONGS_DIR}/${id}.ogg ${COMPOSE_SONGS_DIR}/${id}.json)
    set(command song ${score} ${COMPOSE_SONGS_DIR})
    list(APPEND compose_song_scores ${score})
  endif()
  add_custom_command(OUTPUT ${outputs}
    COMMAND compose ${command}
    DEPENDS compose ${score}
    COMMENT "Composing ${id}"
    VERBATIM)
  list(APPEND compose_outputs ${outputs})
endforeach()

list(TRANSFORM COMPOSE_EFFECTS PREPEND ${COMPOSE_AUDIO_DIR}/ OUTPUT_VARIABLE effect_files)
list(TRANSFORM effect_files APPEND .ogg)
add_custom_command(OUTPUT ${effect_files}
  COMMAND compose effects ${COMPOSE_SCORES_DIR}/effects.json ${COMPOSE_AUDIO_DIR}
  DEPENDS compose ${COMPOSE_SCORES_DIR}/effects.json
  COMMENT "Composing the sound effects"
  VERBATIM)

add_custom_command(OUTPUT ${COMPOSE_SONGS_DIR}/SongsConfig.json
  COMMAND compose catalogue ${COMPOSE_SCORES_DIR}/catalogue.json ${COMPOSE_SCORES_DIR}
                            ${COMPOSE_SONGS_DIR}/SongsConfig.json
  DEPENDS compose ${COMPOSE_SCORES_DIR}/catalogue.json ${compose_song_scores}
  COMMENT "Writing the song catalogue"
  VERBATIM)

add_custom_target(flickbeat_music ALL
  DEPENDS ${compose_outputs} ${effect_files} ${COMPOSE_SONGS_DIR}/SongsConfig.json)
