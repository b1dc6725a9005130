/*
 * Starts a browser fetch for each asset and keeps its destination and progress state in a map
 * under a numeric id. The JavaScript side collects the body in chunks and reports by that id
 * through the exported functions, which find the entry again. The finished body is copied into the
 * module's memory, written to the file tree and freed, and the state is told of success or failure
 * once, when its entry is removed.
 */
#include "engine/platform/web/web_fetcher.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <system_error>

namespace {

namespace fs = std::filesystem;

struct Pending {
  fs::path destination;
  std::shared_ptr<engine::PrefetchState> state;
};

std::map<int, Pending>& pending() {
  static std::map<int, Pending> all;
  return all;
}

// clang-format off
EM_JS(void, fb_fetch_start, (int id, const char* file), {
  var path = UTF8ToString(file).split("/").map(encodeURIComponent).join("/");
  function failed(error) {
    var text = String((error && error.message) || error);
    var n = lengthBytesUTF8(text) + 1;
    var ptr = _malloc(n);
    // If there is no memory even for the message, a null text with the flag set still ends the
    // request as a failure.
    _flickbeat_fetch_done(id, 0, 0, ptr ? (stringToUTF8(text, ptr, n), ptr) : 0, ptr ? 0 : 1);
    if (ptr)
      _free(ptr);
  }
  function finished(chunks, length) {
    // An empty file still gets one byte, because flickbeat_fetch_done takes a null pointer as an
    // error.
    var ptr = _malloc(Math.max(length, 1));
    if (!ptr)
      return failed("not enough memory for " + length + " bytes");
    var at = ptr;
    // HEAPU8 is looked up after _malloc, which can grow the memory and replace the view.
    chunks.forEach(function(chunk) { HEAPU8.set(chunk, at); at += chunk.length; });
    _flickbeat_fetch_done(id, ptr, length, 0, 0);
    _free(ptr);
  }
  fetch("assets/" + path, {mode: "same-origin", credentials: "same-origin"})
    .then(function(response) {
      if (!response.ok)
        throw new Error("HTTP " + response.status);
      var total = Number(response.headers.get("Content-Length")) || 0;
      // A compressed body's length is not the length of what it decodes to.
      var encoding = response.headers.get("Content-Encoding");
      // Zero turns off the length check in complete(): a gzip body of 400 bytes may rightly decode
      // to 1000.
      var declared = !encoding || encoding == "identity" ? total : 0;
      function complete(chunks, length) {
        if (length < declared)
          throw new Error("the body ended after " + length + " of " + declared + " bytes");
        finished(chunks, length);
      }
      // Without a readable stream the body arrives in one piece, with no progress reports on the
      // way.
      if (!response.body) {
        return response.arrayBuffer().then(function(buffer) {
          complete([new Uint8Array(buffer)], buffer.byteLength);
        });
      }
      var reader = response.body.getReader();
      var chunks = [];
      var received = 0;
      function pump() {
        return reader.read().then(function(part) {
          if (part.done) {
            complete(chunks, received);
            return;
          }
          chunks.push(part.value);
          received += part.value.length;
          // The total rises with the received count when the header is missing or too small, so
          // progress does not pass 100%.
          _flickbeat_fetch_progress(id, received, Math.max(total, received));
          return pump();
        });
      }
      return pump();
    })
    .catch(failed);
});
// clang-format on

// Written beside its place and renamed into it whole: a write that fails half-way leaves
// nothing in the tree that a later prefetch would take for the file.
std::string writeFile(const fs::path& destination, const char* bytes, double length) {
  std::error_code ec;
  fs::create_directories(destination.parent_path(), ec);
  fs::path part = destination;
  part += ".part";
  std::ofstream out(part, std::ios::binary | std::ios::trunc);
  out.write(bytes, static_cast<std::streamsize>(length));
  // Closing flushes the last bytes, so a failed write may show in the stream's state just after
  // this; the test must follow it.
  out.close();
  if (!ec && out)
    fs::rename(part, destination, ec);
  if (ec || !out) {
    fs::remove(part, ec);
    return "it could not be stored in memory";
  }
  return "";
}

}  // namespace

namespace engine {

void WebFetcher::fetch(const std::string& file, const fs::path& destination,
                       std::shared_ptr<PrefetchState> state) {
  static int nextId = 1;
  const int id = nextId++;
  // Stored before the fetch starts, so that its reports find the entry.
  pending()[id] = {destination, std::move(state)};
  // The name is turned into a JavaScript string during the call, so `file` need not outlive it.
  fb_fetch_start(id, file.c_str());
}

}  // namespace engine

// The page's fetch reports through these exports, between frames.
extern "C" {

EMSCRIPTEN_KEEPALIVE void flickbeat_fetch_progress(int id, double received, double total) {
  const auto it = pending().find(id);
  if (it != pending().end())
    it->second.state->report(static_cast<std::uint64_t>(received),
                             static_cast<std::uint64_t>(total));
}

/// `error` is null on success, when `bytes` holds the `length` bytes of the file; `outOfMemory`
/// is set when the page could not even pass the error's text.
EMSCRIPTEN_KEEPALIVE void flickbeat_fetch_done(int id, const char* bytes, double length,
                                               const char* error, int outOfMemory) {
  const auto it = pending().find(id);
  if (it == pending().end())
    return;
  // Taken out of the map before the state is told, so a second report for the same id finds
  // nothing and is ignored.
  const Pending done = std::move(it->second);
  pending().erase(it);
  const std::string problem = outOfMemory ? std::string("not enough memory")
                              : error     ? std::string(error)
                              : !bytes    ? std::string("no bytes")
                                          : writeFile(done.destination, bytes, length);
  if (problem.empty()) {
    // Sets the count and the total to the real length, which the header may not have given.
    done.state->report(static_cast<std::uint64_t>(length), static_cast<std::uint64_t>(length));
    done.state->finish();
  } else {
    done.state->fail(problem);
  }
}
}
