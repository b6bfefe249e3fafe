// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's start, fixed memory and a trace end to end, beside
// /bin/true and, when TRAJECT_CLI_AVANT names one, another build of
// traject-cli (the one before a change): every program is started the same
// way (posix_spawn, output to /dev/null, wait4 for its peak resident
// memory), so the ratios hold whatever the machine. The trace is that of
// bench/compare_opencv.sh: its square spiral at 1024, from its outer end.
// Peak resident memory comes from one more run under /usr/bin/time.
// Run with --benchmark_repetitions=N --benchmark_enable_random_interleaving
// so that the programs take turns (bench/demarrage_cli.sh does, and prints
// the ratios).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

// One run of the program: true when it ran and exited 0.
bool Lance(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const int e = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int etat = 0;
  return e == 0 && waitpid(pid, &etat, 0) == pid && WIFEXITED(etat) && WEXITSTATUS(etat) == 0;
}

// The program's peak resident memory in KiB, through GNU time: a process's
// peak counts the memory of the one that started it (Linux keeps the
// highest across exec), so it must be started by a small one, not by this
// benchmark. -1 without /usr/bin/time.
double Memoire(const std::vector<std::string>& args) {
  const std::string fichier = "/tmp/traject_bench_rss_" + std::to_string(getpid());
  std::vector<std::string> avecTime = {"/usr/bin/time", "-f", "%M", "-o", fichier};
  avecTime.insert(avecTime.end(), args.begin(), args.end());
  if (access(avecTime[0].c_str(), X_OK) != 0 || !Lance(avecTime)) return -1;
  double kio = -1;
  if (std::FILE* f = std::fopen(fichier.c_str(), "r")) {
    if (std::fscanf(f, "%lf", &kio) != 1) kio = -1;
    std::fclose(f);
  }
  std::remove(fichier.c_str());
  return kio;
}

void Programme(benchmark::State& etat, std::vector<std::string> args) {
  for (auto _ : etat)
    if (!Lance(args)) {
      etat.SkipWithError(("échec de " + args[0]).c_str());
      return;
    }
  etat.counters["rss_max_kio"] = Memoire(args);
}

// compare_opencv.sh's spiral: arms 3 pixels apart, corners cut by one
// diagonal step, yellow on black, as a bottom-up 24-bit bitmap.
std::string Spirale(int cote) {
  std::vector<std::vector<bool>> m(cote, std::vector<bool>(cote, false));
  int g = 2, h = 2, d = cote - 3, b = cote - 3;
  const int ecart = 3;
  int x = g, y = h;
  while (d - g >= 2 * ecart && b - h >= 2 * ecart) {
    for (int i = x; i < d; ++i) m[y][i] = true;
    x = d;
    ++y;
    for (int j = y; j < b; ++j) m[j][x] = true;
    y = b;
    --x;
    for (int i = g + 1; i <= x; ++i) m[y][i] = true;
    x = g;
    --y;
    g += ecart;
    for (int j = h + ecart + 1; j <= y; ++j) m[j][x] = true;
    y = h + ecart;
    ++x;
    h += ecart;
    d -= ecart;
    b -= ecart;
  }
  const int pas = (cote * 3 + 3) / 4 * 4;
  std::vector<unsigned char> o(54 + static_cast<std::size_t>(pas) * cote, 0);
  auto ecrit32 = [&](std::size_t i, uint32_t v) {
    for (int k = 0; k < 4; ++k) o[i + k] = static_cast<unsigned char>(v >> (8 * k));
  };
  o[0] = 'B';
  o[1] = 'M';
  ecrit32(2, static_cast<uint32_t>(o.size()));
  ecrit32(10, 54);
  ecrit32(14, 40);
  ecrit32(18, static_cast<uint32_t>(cote));
  ecrit32(22, static_cast<uint32_t>(cote));
  o[26] = 1;
  o[28] = 24;
  for (int yy = 0; yy < cote; ++yy)
    for (int xx = 0; xx < cote; ++xx)
      if (m[yy][xx]) {
        unsigned char* p = &o[54 + static_cast<std::size_t>(cote - 1 - yy) * pas + 3 * xx];
        p[1] = p[2] = 255;  // blue 0, green and red 255
      }
  const std::string chemin = "/tmp/traject_bench_spirale_" + std::to_string(getpid()) + ".bmp";
  std::FILE* f = std::fopen(chemin.c_str(), "wb");
  if (!f || std::fwrite(o.data(), 1, o.size(), f) != o.size()) std::abort();
  std::fclose(f);
  return chemin;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string spirale = Spirale(1024);
  std::vector<std::pair<std::string, std::string>> clis = {{"cli", TRAJECT_CLI}};
  if (const char* avant = std::getenv("TRAJECT_CLI_AVANT")) clis.emplace_back("cli_avant", avant);
  benchmark::RegisterBenchmark("vrai", Programme, std::vector<std::string>{"/bin/true"})->UseRealTime();
  for (const auto& [nom, cli] : clis) {
    benchmark::RegisterBenchmark((nom + "/--version").c_str(), Programme,
                                 std::vector<std::string>{cli, "--version"})
        ->UseRealTime();
    benchmark::RegisterBenchmark((nom + "/--help").c_str(), Programme,
                                 std::vector<std::string>{cli, "--help"})
        ->UseRealTime();
    benchmark::RegisterBenchmark((nom + "/trace_spirale_1024").c_str(), Programme,
                                 std::vector<std::string>{cli, "trace", spirale, "2", "2"})
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(spirale.c_str());
}
