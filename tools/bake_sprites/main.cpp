// bake_sprites: draws every picture that assets/manifest.json names into the asset tree, in
// each resolution folder and device class, and writes a contact sheet of the 1080 set.
// Usage: bake_sprites --manifest <manifest.json> --out <asset root> [--contact-sheet <png>]
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

#include "tools/bake_sprites/atlas.h"
#include "tools/bake_sprites/bake_plan.h"
#include "tools/bake_sprites/contact_sheet.h"

namespace {

// Large enough for the 2160 folder's full-screen ramp; atlases stay far below it.
constexpr int kMaxTextureSide = 4096;

struct Args {
  std::string manifest, out, contactSheet;
};

// Options come as key and value pairs in whatever order, and a repeated option keeps its last
// value. The manifest and output directory are required; an empty contact sheet path means that no
// sheet is written.
Args parseArgs(int argc, char** argv) {
  Args a;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--manifest")
      a.manifest = argv[i + 1];
    else if (key == "--out")
      a.out = argv[i + 1];
    else if (key == "--contact-sheet")
      a.contactSheet = argv[i + 1];
    else
      throw std::invalid_argument("unknown option " + key);
  }
  if (a.manifest.empty() || a.out.empty()) {
    throw std::invalid_argument(
        "usage: bake_sprites --manifest <file> --out <dir> [--contact-sheet <png>]");
  }
  return a;
}

nlohmann::json readManifest(const std::string& path) {
  std::ifstream in(path);
  if (!in)
    throw std::runtime_error("cannot open manifest " + path);
  // The false argument makes the parser return a discarded value in place of throwing, so the
  // error below can name the file.
  nlohmann::json m = nlohmann::json::parse(in, nullptr, false);
  if (m.is_discarded())
    throw std::runtime_error(path + " is not valid JSON");
  return m;
}

// Draws one piece on its own canvas and hands back an extra reference to the surface, which keeps
// the picture alive after the canvas is gone. The caller must destroy that reference.
cairo_surface_t* paintPiece(const bake::Piece& p, const bake::Palette& palette) {
  bake::Canvas canvas(p.width, p.height, p.scale);
  // The seed comes from the piece's name and the entry's optional "seed", taken as 0 when absent,
  // and not from which thread draws the piece.
  const bake::SpriteDef def(p.name, *p.entry, palette,
                            bake::seedFor(p.name, p.entry->value("seed", 0)));
  bake::findPainter(def.text("paint"))(canvas, def);
  cairo_surface_flush(canvas.surface());
  return cairo_surface_reference(canvas.surface());
}

// Paints the pieces, writes them as one atlas or one plain PNG, then releases the surfaces. A
// plain output uses just its first piece, so it needs at least one.
void bakeOutput(const bake::Output& out, const bake::BakePlan& plan, const std::string& root) {
  const std::string path = root + "/" + out.path;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::vector<bake::AtlasItem> items;
  for (const bake::Piece& p : out.pieces)
    items.push_back({p.name, paintPiece(p, plan.palette), p.tile});
  if (out.atlas) {
    bake::writeAtlas(path, items, kMaxTextureSide);
  } else if (cairo_surface_write_to_png(items[0].image, (path + ".png").c_str()) !=
             CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + path + ".png");
  }
  for (auto& item : items)
    cairo_surface_destroy(item.image);
}

// Bakes the outputs on every core; the first failure stops the others and is rethrown.
void bakeAll(const bake::BakePlan& plan, const std::string& root) {
  // Next output to claim, shared by the workers. The atomic increment gives each index to one
  // worker, and a thread that finishes a small picture simply takes another.
  std::atomic<size_t> next{0};
  std::mutex failureMutex;
  std::string failure;
  const auto worker = [&] {
    for (size_t i = next++; i < plan.outputs.size(); i = next++) {
      // An exception that escaped a thread's function would end the whole program, so it is turned
      // into text here for the calling thread to throw.
      try {
        bakeOutput(plan.outputs[i], plan, root);
      } catch (const std::exception& e) {
        std::lock_guard lock(failureMutex);
        failure = plan.outputs[i].path + ": " + e.what();
        // Pushes the counter past the end, so the other workers finish the output they are on and
        // then find nothing left to claim.
        next = plan.outputs.size();
      }
    }
  };
  std::vector<std::thread> threads;
  // hardware_concurrency may return 0 when the count is unknown; at least one worker must still
  // run.
  for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
    threads.emplace_back(worker);
  // Joining comes before the check of the failure text, which is read without the lock once no
  // worker can write it.
  for (auto& t : threads)
    t.join();
  if (!failure.empty())
    throw std::runtime_error(failure);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Args args = parseArgs(argc, argv);
    const nlohmann::json manifest = readManifest(args.manifest);
    const bake::BakePlan plan = bake::readPlan(manifest);
    // Fonts are loaded here, on one thread, before bakeAll starts the workers whose painters draw
    // text.
    bake::loadFonts(plan.boldFont, plan.condensedFont);
    bakeAll(plan, args.out);
    if (!args.contactSheet.empty())
      bake::writeContactSheet(plan, args.out, args.contactSheet);
    std::cout << "bake_sprites: " << plan.outputs.size() << " files into " << args.out << "\n";
  } catch (const std::exception& e) {
    std::cerr << "bake_sprites: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
