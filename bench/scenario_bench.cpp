// Loading SINARIO.DAT against a bare open/read/close of the same file.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <vector>

#include "editor/ScenarioFile.h"
#include "tests/support/ScenarioFixture.h"

namespace {

// Both statics are built on the first call, so the two benchmarks read the same fixture file. dir
// comes before path because the lambda writes the file into that directory.
const std::string& FilePath() {
  static qsl_test::TempDir dir;
  static const std::string path = [] {
    const std::string p = dir.File("SINARIO.DAT");
    qsl_test::ScenarioFixture(3).Write(p);
    return p;
  }();
  return path;
}

void BM_BareOpenReadClose(benchmark::State& state) {
  const std::string& path = FilePath();
  std::vector<unsigned char> buf(scenario::kSpanSize);
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    // Reads the span LoadScenarioFile reads, kSpanSize bytes from kFirstRecord, so the gap between
    // the two results is the loader's own work: its buffer, the size check and the parsing.
    benchmark::DoNotOptimize(::pread(fd, buf.data(), buf.size(), scenario::kFirstRecord));
    ::close(fd);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BareOpenReadClose);

void BM_LoadScenarioFile(benchmark::State& state) {
  const std::string& path = FilePath();
  for (auto _ : state) {
    WJTable t = scenario::LoadScenarioFile(path);
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_LoadScenarioFile);

}  // namespace
