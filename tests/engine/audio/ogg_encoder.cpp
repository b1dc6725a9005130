/*
 * Turns mono float samples into a complete Ogg Vorbis stream held in a string. The samples pass
 * through libvorbis as blocks and packets, and libogg gathers the packets into pages that are
 * appended in order. The three header packets go in before the audio, and a closing write of zero
 * samples tells the encoder that the input is over; the page that carries the end mark then stops
 * the loop.
 */
#include "tests/engine/audio/ogg_encoder.h"

#include <vorbis/vorbisenc.h>

#include <cstdlib>

namespace engine::testsignals {
namespace {

void appendPage(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), page.header_len);
  out.append(reinterpret_cast<const char*>(page.body), page.body_len);
}

}  // namespace

std::string oggBytes(const std::vector<float>& samples, int sampleRate) {
  vorbis_info info;
  vorbis_info_init(&info);
  vorbis_encode_init_vbr(&info, 1, sampleRate, 0.4f);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  std::string out;
  ogg_packet header, commentPacket, codePacket;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codePacket);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentPacket);
  ogg_stream_packetin(&stream, &codePacket);
  ogg_page page;
  // Flushing writes out part-filled pages too, so the first audio packet starts on a fresh page,
  // as Vorbis in Ogg requires.
  while (ogg_stream_flush(&stream, &page))
    appendPage(out, page);
  std::size_t at = 0;
  bool ended = false;
  while (!ended) {
    // 10000 samples go in as 4096, 4096 and 1808; the fourth pass has n = 0 and signals the end.
    // Empty input gets there on the first pass.
    const int n = static_cast<int>(std::min<std::size_t>(4096, samples.size() - at));
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, n);
      for (int i = 0; i < n; ++i)
        buffer[0][i] = samples[at + i];
      at += n;
    }
    vorbis_analysis_wrote(&dsp, n);
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) {
          appendPage(out, page);
          ended = ogg_page_eos(&page);
        }
      }
    }
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace engine::testsignals
