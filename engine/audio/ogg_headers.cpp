// Reads the Ogg page chain and the three Vorbis header packets the way stb_vorbis will, so that
// every length and count it would trust has been checked against its packet first.
#include "engine/audio/ogg_headers.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/decoders.h"

namespace engine::detail {
namespace {

constexpr unsigned char END_OF_STREAM = 0x04;
// Cover art in a comment packet included; stb_vorbis copies the comments into its arena.
constexpr std::size_t MAX_HEADER_BYTES = 1 << 20;
// Entries, and entries times dimensions, of one codebook: real encoders stay far below.
constexpr std::uint64_t MAX_CODEBOOK_VALUES = 1 << 21;

// The caller makes sure that four bytes exist at `at`. The top byte is widened before its shift
// because a value of 128 or more would not fit a signed int.
std::uint32_t le32(std::string_view b, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

unsigned char byteAt(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]);
}

// Returns false so that a check can set its reason and leave in one statement.
bool fail(std::string& error, std::string reason) {
  error = std::move(reason);
  return false;
}

// One page's segments: appended to the packet being assembled while fewer than three headers
// are complete (a segment shorter than 255 bytes ends its packet).
bool takeSegments(std::string_view b, std::size_t at, std::vector<std::string>& packets,
                  std::string& packet, std::string& error) {
  // Byte 26 of a page counts its segments, the table of their lengths starts at byte 27, and the
  // body follows the table. readPages has already checked that all of it lies inside the file.
  const unsigned segments = byteAt(b, at + 26);
  std::size_t body = at + 27 + segments;
  for (unsigned i = 0; i < segments && packets.size() < 3; ++i) {
    const unsigned length = byteAt(b, at + 27 + i);
    packet.append(b.substr(body, length));
    body += length;
    if (packet.size() > MAX_HEADER_BYTES)
      return fail(error, "Vorbis header packets larger than 1 MB");
    // A 600-byte packet is stored as 255, 255, 90, and one of 510 bytes as 255, 255, 0. If the
    // page ends on a 255, `packet` keeps the bytes and the next page continues it.
    if (length < 255)
      packets.push_back(std::move(packet)), packet.clear();
  }
  return true;
}

// A file cut short ends inside a page or without the page that marks the end of the stream,
// which stb_vorbis alone would play as a shorter song.
bool readPages(std::string_view b, std::vector<std::string>& packets, std::string& error) {
  std::size_t at = 0;
  bool ended = false;
  std::uint32_t serial = 0;
  std::string packet;
  while (at < b.size()) {
    // Tested before the page is parsed, so even one byte after the last page is refused.
    if (ended)
      return fail(error, "data after the end of the stream (chained or multiplexed OGG)");
    if (b.size() - at < 27 || b.substr(at, 4) != "OggS")
      return fail(error, "truncated OGG stream (it ends inside a page or before its last page)");
    const unsigned segments = byteAt(b, at + 26);
    // The fixed 27 bytes, the table and the body are checked in that order, each before it is
    // read. Subtracting from what is left keeps the sums from wrapping.
    if (b.size() - at < 27u + segments)
      return fail(error, "truncated OGG stream (it ends inside a page header)");
    std::size_t body = 0;
    for (unsigned i = 0; i < segments; ++i)
      body += byteAt(b, at + 27 + i);
    if (b.size() - at - 27 - segments < body)
      return fail(error, "truncated OGG stream (it ends inside a page)");
    if (byteAt(b, at + 4) != 0)
      return fail(error, "unknown OGG page version");
    // The first page sets the serial number that all later pages must carry.
    if (at == 0)
      serial = le32(b, 14);
    else if (le32(b, at + 14) != serial)
      return fail(error, "several logical streams in one OGG file");
    if (!takeSegments(b, at, packets, packet, error))
      return false;
    ended = (byteAt(b, at + 5) & END_OF_STREAM) != 0;
    // Grows by at least 27 for each page, so the loop ends even on pages without segments.
    at += 27 + segments + body;
  }
  // An empty file also ends here, as it never enters the loop.
  if (!ended)
    return fail(error, "truncated OGG stream (it ends before its last page)");
  if (packets.size() < 3)
    return fail(error, "OGG stream without its three Vorbis header packets");
  return true;
}

bool isHeader(std::string_view p, char type) {
  return p.size() >= 7 && p[0] == type && p.substr(1, 6) == "vorbis";
}

bool checkIdentification(std::string_view p, VorbisHeaders& headers, std::string& error) {
  if (p.size() < 30 || !isHeader(p, 1))
    return fail(error, "no Vorbis identification header");
  if (le32(p, 7) != 0)
    return fail(error, "unknown Vorbis version");
  const unsigned channels = byteAt(p, 11);
  const std::uint32_t rate = le32(p, 12);
  if (channels < 1 || channels > MAX_CHANNELS)
    return fail(error, std::to_string(channels) + " channels (1 to 8 are played)");
  if (rate < MIN_SAMPLE_RATE || rate > MAX_SAMPLE_RATE)
    return fail(error, "sample rate " + std::to_string(rate) + " Hz (8000 to 192000 are played)");
  // One byte holds both block sizes as powers of two, the small one in its low half: 0xB8 gives 8
  // and 11, so blocks of 256 and 2048 samples.
  const unsigned small = byteAt(p, 28) & 15;
  const unsigned large = byteAt(p, 28) >> 4;
  if (small < 6 || large > 13 || small > large || (byteAt(p, 29) & 1) == 0)
    return fail(error, "damaged Vorbis identification header");
  headers.channels = static_cast<int>(channels);
  headers.sampleRate = static_cast<int>(rate);
  return true;
}

// stb_vorbis reads each length as a signed int and allocates it plus one: every length must
// lie inside the packet.
bool checkComments(std::string_view p, std::string& error) {
  if (!isHeader(p, 3))
    return fail(error, "no Vorbis comment header");
  std::size_t at = 7;
  // `at` never passes the packet's end, so the subtraction cannot wrap, and a refused length
  // leaves `at` where it was.
  auto take = [&](std::uint64_t bytes) {
    if (bytes > p.size() - at)
      return false;
    at += bytes;
    return true;
  };
  auto length = [&](std::uint32_t& value) {
    if (!take(4))
      return false;
    value = le32(p, at - 4);
    return true;
  };
  std::uint32_t vendor = 0;
  std::uint32_t count = 0;
  // Each comment needs at least the four bytes of its own length, so a count above a quarter of
  // the remaining bytes cannot be true. The tests must run in this order, since each one moves
  // `at` for the next.
  if (!length(vendor) || !take(vendor) || !length(count) || count > (p.size() - at) / 4)
    return fail(error, "damaged Vorbis comment header (a length runs past its packet)");
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t comment = 0;
    if (!length(comment) || !take(comment))
      return fail(error, "damaged Vorbis comment header (a comment runs past its packet)");
  }
  if (!take(1) || (byteAt(p, at - 1) & 1) == 0)
    return fail(error, "damaged Vorbis comment header (no framing bit)");
  return true;
}

// Bits of a packet, least significant first, as the Vorbis setup header packs them.
class BitReader {
 public:
  explicit BitReader(std::string_view p) : p_(p) {}
  // From a byte 0x06, read(1) gives 0 and then read(2) gives 3. On false the packet has run out
  // and `value` holds only the bits read so far. `count` is at most 32, the width of `value`.
  bool read(int count, std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < count; ++i, ++bit_) {
      if (bit_ >= p_.size() * 8)
        return false;
      value |= static_cast<std::uint32_t>((byteAt(p_, bit_ >> 3) >> (bit_ & 7)) & 1) << i;
    }
    return true;
  }

 private:
  // Only a view: the packet must outlive the reader.
  std::string_view p_;
  std::size_t bit_ = 0;
};

// Bits needed to write v: 0 for 0, 3 for 7, 4 for 8.
int bitCount(std::uint32_t v) {
  int n = 0;
  for (; v; v >>= 1)
    ++n;
  return n;
}

// The same floating-point steps as stb_vorbis, so both walks skip the same number of bits; a
// power too large for an int (where stb_vorbis's conversion would overflow) is refused.
std::int64_t lookup1Values(std::uint32_t count, std::uint32_t dimensions) {
  const auto entries = static_cast<std::int64_t>(count);
  constexpr double INT_LIMIT = 2147483647.0;
  const double dim = dimensions;
  const double root = std::exp(std::log(static_cast<double>(float(count))) / dim);
  // Written as a negated less-than so that a NaN is refused too.
  if (!(root < INT_LIMIT))
    return -1;
  auto r = static_cast<std::int64_t>(std::floor(root));
  auto power = [dim](std::int64_t base) { return std::pow(static_cast<double>(float(base)), dim); };
  if (!(power(r + 1) < INT_LIMIT))
    return -1;
  // Finds the largest r whose power stays within the entries. For 1000 entries in 3 dimensions the
  // root may land just under 10 and floor to 9; 10 cubed still fits, so r becomes 10.
  if (static_cast<std::int64_t>(std::floor(power(r + 1))) <= entries)
    ++r;
  if (!(power(r + 1) < INT_LIMIT) || power(r + 1) <= entries ||
      static_cast<std::int64_t>(std::floor(power(r))) > entries)
    return -1;
  return r;
}

// Walks over the codeword lengths without keeping them; what counts is that the reader stops at
// the right bit for readLookup.
bool readLengths(BitReader& bits, std::uint32_t entries) {
  std::uint32_t ordered = 0;
  std::uint32_t sparse = 0;
  std::uint32_t v = 0;
  if (!bits.read(1, ordered) || (!ordered && !bits.read(1, sparse)))
    return false;
  if (ordered) {
    std::uint32_t length = 0;
    if (!bits.read(5, length))
      return false;
    for (std::uint32_t entry = 0; entry < entries; ++length) {
      // Each run says how many entries share a length, in just enough bits for the entries left:
      // with 8 left it takes 4 bits, and after a run of 6 the next takes 2. Empty runs still raise
      // `length`, so its limit ends the loop, and no run may exceed the entries left.
      if (!bits.read(bitCount(entries - entry), v) || length + 1 >= 32 || v > entries - entry)
        return false;
      entry += v;
    }
    return true;
  }
  for (std::uint32_t j = 0; j < entries; ++j) {
    std::uint32_t present = 1;
    // A sparse book spends one bit per entry to say whether a length follows; otherwise `present`
    // stays 1 and every entry has its 5 bits.
    if ((sparse && !bits.read(1, present)) || (present && !bits.read(5, v)))
      return false;
  }
  return true;
}

bool readLookup(BitReader& bits, std::uint32_t entries, std::uint32_t dimensions) {
  std::uint32_t type = 0;
  std::uint32_t v = 0;
  std::uint32_t valueBits = 0;
  if (!bits.read(4, type) || type > 2)
    return false;
  if (type == 0)
    return true;
  // Multiplied in 64 bits, as 2^21 entries times a 16-bit dimension count overflows 32. The cap
  // also bounds the loop below.
  if (static_cast<std::uint64_t>(entries) * dimensions > MAX_CODEBOOK_VALUES)
    return false;
  if (!bits.read(32, v) || !bits.read(32, v) || !bits.read(4, valueBits) || !bits.read(1, v))
    return false;
  // For 81 entries in 4 dimensions, type 1 stores 3 values and type 2 stores 324. A book without
  // entries gives no positive count and is refused.
  const std::int64_t values =
      type == 1 ? lookup1Values(entries, dimensions) : std::int64_t{entries} * dimensions;
  if (values <= 0)
    return false;
  for (std::int64_t i = 0; i < values; ++i) {
    if (!bits.read(static_cast<int>(valueBits) + 1, v))
      return false;
  }
  return true;
}

// Codebooks carry no size of their own, so the next one is found only by reading the current one
// to its last bit.
bool checkCodebooks(std::string_view p, std::string& error) {
  if (!isHeader(p, 5))
    return fail(error, "no Vorbis setup header");
  BitReader bits(p.substr(7));
  std::uint32_t count = 0;
  if (!bits.read(8, count))
    return fail(error, "damaged Vorbis setup header");
  // The count is stored less one, so 0 means one codebook and 255 means 256.
  for (std::uint32_t i = 0; i <= count; ++i) {
    std::uint32_t sync = 0;
    std::uint32_t dimensions = 0;
    std::uint32_t entries = 0;
    // The sync pattern shows that the walk over the previous book ended on the right bit. Entries
    // are capped before readLengths loops over them.
    if (!bits.read(24, sync) || sync != 0x564342 || !bits.read(16, dimensions) ||
        !bits.read(24, entries) || entries > MAX_CODEBOOK_VALUES ||
        (dimensions == 0 && entries != 0) || !readLengths(bits, entries) ||
        !readLookup(bits, entries, dimensions))
      return fail(error, "damaged or oversized Vorbis codebook " + std::to_string(i));
  }
  return true;
}

}  // namespace

// The order matters: readPages must deliver the three packets before they are indexed. `headers`
// is complete only on true, since a later check can fail after the channels and rate are set.
bool checkVorbisHeaders(std::string_view bytes, VorbisHeaders& headers, std::string& error) {
  std::vector<std::string> packets;
  if (!readPages(bytes, packets, error) || !checkIdentification(packets[0], headers, error) ||
      !checkComments(packets[1], error) || !checkCodebooks(packets[2], error))
    return false;
  // OggStream::open adds twice this sum to the arena it gives stb_vorbis.
  headers.packetBytes = packets[0].size() + packets[1].size() + packets[2].size();
  return true;
}

}  // namespace engine::detail
