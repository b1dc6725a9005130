// Without libFuzzer (g++ builds): runs a fuzz target on every file of the given folders and on
// deterministic mutations of them (byte changes, cuts, insertions, splices) for a bounded
// number of runs, so the normal test command keeps a smoke pass of each target.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

void run(const std::string& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

std::vector<std::string> readSeeds(const std::string& folder) {
  std::vector<std::string> seeds;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file())
      continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    seeds.push_back(bytes.str());
  }
  return seeds;
}

void mutate(std::string& input, const std::vector<std::string>& seeds, std::mt19937& rng) {
  const std::size_t at = rng() % input.size();
  switch (rng() % 5) {
    case 0:
      input[at] = static_cast<char>(rng());
      break;
    case 1:
      input.erase(at, 1 + rng() % 16);
      break;
    case 2:
      input.insert(at, 1, static_cast<char>(rng()));
      break;
    case 3:
      input.resize(at);
      break;
    default: {
      const std::string& other = seeds[rng() % seeds.size()];
      input.insert(at, other.substr(rng() % (other.size() + 1), rng() % 64));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  long mutations = 2000;
  std::vector<std::string> seeds;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("-runs=", 0) == 0)
      mutations = std::strtol(arg.c_str() + 6, nullptr, 10);
    else if (!arg.empty() && arg[0] != '-')
      for (std::string& seed : readSeeds(arg))
        seeds.push_back(std::move(seed));
  }
  if (seeds.empty())
    seeds.push_back(" ");
  for (const std::string& seed : seeds)
    run(seed);
  std::mt19937 rng(12345);
  for (long n = 0; n < mutations; ++n) {
    std::string input = seeds[rng() % seeds.size()];
    for (int e = 1 + static_cast<int>(rng() % 4); e > 0 && !input.empty(); --e)
      mutate(input, seeds, rng);
    run(input);
  }
  std::printf("fuzz replay: %zu seeds, %ld mutations, no failure\n", seeds.size(), mutations);
  return 0;
}
