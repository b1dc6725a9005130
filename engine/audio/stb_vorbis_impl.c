// The one place stb_vorbis's implementation is compiled; ogg_decoder.cpp includes the header
// with STB_VORBIS_HEADER_ONLY.
#define STB_VORBIS_NO_STDIO 1
#include <stb_vorbis.h>
