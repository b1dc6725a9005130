# Sourced by play and build-web: the native build's targets that make everything the game loads.
# flickbeat_assets copies assets/ (CMakeLists.txt), flickbeat_music renders the songs, charts and
# sound effects (tools/compose/render_assets.cmake), flickbeat_sprites and flickbeat_fonts bake
# the pictures and copy the fonts (tools/bake_sprites). A new kind of content adds its target here.
# shellcheck shell=bash
CONTENT_TARGETS=(flickbeat_assets flickbeat_music flickbeat_fonts flickbeat_sprites)
