// Without libFuzzer (g++ builds): runs the fuzz target on every file of the given folders and
// on deterministic mutations of them (byte flips, cuts, splices) for a bounded number of runs,
// so the normal test command keeps a smoke pass of the fuzzer.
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

}  // namespace

int main(int argc, char** argv) {
  long mutations = 20000;
  std::vector<std::string> seeds;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("-runs=", 0) == 0) {
      mutations = std::strtol(arg.c_str() + 6, nullptr, 10);
      continue;
    }
    if (!arg.empty() && arg[0] == '-')
      continue;  // other libFuzzer flags are ignored
    for (const auto& entry : std::filesystem::recursive_directory_iterator(arg)) {
      if (!entry.is_regular_file())
        continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      seeds.push_back(s.str());
    }
  }
  if (seeds.empty())
    seeds.push_back("{}");
  for (const std::string& seed : seeds)
    run(seed);

  std::mt19937 rng(12345);
  const char tokens[] = "{}[],:\"0123456789-.eE+ truefalsnul\\";
  for (long n = 0; n < mutations; ++n) {
    std::string input = seeds[rng() % seeds.size()];
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits && !input.empty(); ++e) {
      const std::size_t at = rng() % input.size();
      switch (rng() % 5) {
        case 0:
          input[at] = tokens[rng() % (sizeof tokens - 1)];
          break;
        case 1:
          input.erase(at, 1 + rng() % 8);
          break;
        case 2:
          input.insert(at, 1, tokens[rng() % (sizeof tokens - 1)]);
          break;
        case 3:
          input.resize(at);
          break;
        default: {
          const std::string& other = seeds[rng() % seeds.size()];
          const std::size_t from = rng() % (other.size() + 1);
          input.insert(at, other.substr(from, rng() % 64));
        }
      }
    }
    run(input);
  }
  std::printf("fuzz replay: %zu seeds, %ld mutations, no failure\n", seeds.size(), mutations);
  return 0;
}
