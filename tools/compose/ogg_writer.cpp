// The usual libvorbisenc loop: analysis blocks -> packets -> Ogg pages.
#include "tools/compose/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace compose {

namespace {

// The page only points into memory owned by the Ogg stream, which later calls on that stream may
// reuse, so the bytes are copied out at once.
void appendPage(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> encodeVorbis(const Stereo& audio, float quality, uint32_t serial,
                                  const std::string& title) {
  vorbis_info info;
  vorbis_info_init(&info);
  // At this point only the info structure exists, so it is the only thing to release before
  // throwing.
  if (vorbis_encode_init_vbr(&info, 2, SAMPLE_RATE, quality) != 0) {
    vorbis_info_clear(&info);
    throw std::runtime_error("vorbis encoder rejected quality " + std::to_string(quality));
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
  vorbis_dsp_state dsp;
  vorbis_block block;
  // The order matters: the analysis state needs the configured info, and the block needs the
  // analysis state.
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  // The mask clears the top bit, so the value fits a signed int without turning negative.
  ogg_stream_init(&stream, static_cast<int>(serial & 0x7fffffff));

  std::vector<uint8_t> out;
  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  ogg_page page;
  // Flushing forces out pages that are not yet full. Vorbis requires the audio to begin on a fresh
  // page after the three headers.
  while (ogg_stream_flush(&stream, &page) != 0)
    appendPage(out, page);

  // Moves whatever the encoder has ready through to the output. It runs after each chunk and once
  // more after the end mark.
  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      // The null packet sends the result through the bitrate manager, from which the inner loop
      // collects the packets.
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        // Unlike a flush, this yields a page only once enough data has gathered; the remainder
        // waits in the stream.
        while (ogg_stream_pageout(&stream, &page) != 0)
          appendPage(out, page);
      }
    }
  };
  const std::size_t chunk = 4096;
  for (std::size_t start = 0; start < audio.frames(); start += chunk) {
    // The last chunk may be short: 10000 frames go in as 4096, 4096 and 1808.
    const std::size_t n = std::min(chunk, audio.frames() - start);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
    std::copy_n(audio.left.begin() + static_cast<long>(start), n, buffer[0]);
    std::copy_n(audio.right.begin() + static_cast<long>(start), n, buffer[1]);
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    drain();
  }
  // Writing zero frames tells the encoder that the input has ended, so it releases the blocks it
  // was still holding back; hence the second drain.
  vorbis_analysis_wrote(&dsp, 0);
  drain();
  // Writes the last, partly filled page, which pageout would have kept waiting.
  while (ogg_stream_flush(&stream, &page) != 0)
    appendPage(out, page);

  // Released in reverse order of setup, since the block and the analysis state refer to the info.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

void writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
  // The temporary file sits beside the target, so the rename stays within one directory and
  // readers of the path never meet a partly filled file.
  const std::string temporary = path + ".partial";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
      throw std::runtime_error(path + ": cannot be written");
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    throw std::runtime_error(path + ": cannot be moved into place");
  }
}

}  // namespace compose
