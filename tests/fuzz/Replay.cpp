// Runs a fuzz target over every seed file of the given folders, in name order. Each seed must run to
// its end without a report (a failed check aborts) and must not be rejected: a seed that reaches none
// of the code its target is for guards nothing.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SEED_FOLDER...\n", argv[0]);
    return 2;
  }
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  int seeds = 0, rejected = 0;
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    if (!std::filesystem::is_directory(argv[i], ec)) {
      std::fprintf(stderr, "no seed folder %s\n", argv[i]);
      return 1;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(argv[i]))
      if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      std::ifstream in(f, std::ios::binary);
      const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::printf("%s (%zu bytes)\n", f.c_str(), bytes.size());
      std::fflush(stdout);
      // A buffer of exactly the seed's size, so that the sanitizer sees a read past its end.
      std::unique_ptr<uint8_t[]> data(new uint8_t[std::max<size_t>(bytes.size(), 1)]);
      if (!bytes.empty()) std::memcpy(data.get(), bytes.data(), bytes.size());
      ++seeds;
      if (LLVMFuzzerTestOneInput(data.get(), bytes.size()) != 0) {
        std::fprintf(stderr, "%s: rejected; the seed reaches none of the code its target is for\n", f.c_str());
        ++rejected;
      }
    }
  }
  if (seeds == 0) {
    std::fprintf(stderr, "no seeds to replay\n");
    return 1;
  }
  std::printf("%d seeds replayed, %d rejected\n", seeds, rejected);
  return rejected ? 1 : 0;
}
