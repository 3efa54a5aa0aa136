// Reads and writes of the file store while it holds a large build text (a few MiB), as a
// big saved build leaves it. Reads of other keys must not pay for the big value.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/settings.h"

namespace tess {
namespace {

namespace fs = std::filesystem;

struct StoreWithBigText {
  explicit StoreWithBigText(size_t bigBytes) {
    std::string pattern = (fs::temp_directory_path() / "tess_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    folder = pattern;
    store = openSqliteSettings((folder / "settings.db").string());
    for (int i = 0; i < 20; ++i) store->setText("Build " + std::to_string(i), "small");
    store->setInt("BuildNo", 20);
    store->setText("Big", std::string(bigBytes, 'x'));
  }
  ~StoreWithBigText() {
    store.reset();
    fs::remove_all(folder);
  }
  fs::path folder;
  std::unique_ptr<Settings> store;
};

// Range: the big text's size in MiB.
void BM_ReadSmallKeys(benchmark::State& state) {
  StoreWithBigText s(size_t(state.range(0)) << 20);
  int sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) sum += s.store->getInt("BuildNo") + s.store->has("Build 7");
  }
  benchmark::DoNotOptimize(sum);
  state.SetLabel("1000 getInt + 1000 has per iteration");
}
BENCHMARK(BM_ReadSmallKeys)->Arg(0)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_ReadTheBigText(benchmark::State& state) {
  StoreWithBigText s(size_t(state.range(0)) << 20);
  for (auto _ : state) benchmark::DoNotOptimize(s.store->getText("Big").size());
}
BENCHMARK(BM_ReadTheBigText)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_HasTheBigKey(benchmark::State& state) {
  StoreWithBigText s(size_t(state.range(0)) << 20);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(s.store->has("Big"));
  }
  state.SetLabel("1000 has per iteration");
}
BENCHMARK(BM_HasTheBigKey)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tess
